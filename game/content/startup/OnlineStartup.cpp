/*
 * Turns the two account options into the installed HTTP client and credential store. Parsing fills
 * a shared options object that configure reads afterwards, so the hooks must run in that order.
 * configure returns an empty string to let the start go on, or the message that explains the
 * refusal.
 */
#include "game/content/startup/OnlineStartup.hpp"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>

#include "engine/net/CurlHttpClient.hpp"
#include "engine/platform/CredentialStore.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "game/online/ApiManager.hpp"

namespace content {

std::string CredentialProfile(const std::string& dataDir) {
    std::error_code ec;
    // weakly_canonical also accepts a folder whose last parts do not exist yet, so the profile can
    // be named before the folder is created.
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(dataDir, ec), ec);
    // If resolving fails, the path is only tidied as text, and symbolic links stay in it.
    if (ec) p = std::filesystem::absolute(dataDir, ec).lexically_normal();
    std::string s = p.string();
    // "/data/save/" and "/data/save" must name the same profile; the size test keeps the root "/"
    // from becoming empty.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

StartupStep OnlineStep() {
    // Shared by the lambdas, because CLI11 writes into these strings after this function has
    // returned.
    auto o = std::make_shared<OnlineOptions>();
    return {
        .addOptions =
            [o](CLI::App& cli) {
                cli.add_option("--api-url", o->apiUrl,
                               "Address of the account service, ending in /api/v1 (https, or http to this machine); "
                               "replaces the build's")
                    ->type_name("URL")
                    ->group(kOptionGroupAccount);
                cli.add_option("--api-ca", o->apiCa,
                               "PEM file of certificates to trust for the account service besides the system's")
                    ->type_name("FILE")
                    ->group(kOptionGroupAccount);
            },
        .configure = [o](const engine::AppOptions&) -> std::string {
            std::string problem;
            if (!o->apiUrl.empty() && !ApiManager::GameApi::SetUrl(o->apiUrl, &problem))
                return "--api-url: '" + o->apiUrl + "' is refused: " + problem;
            engine::CurlHttpSettings settings;
            settings.extraCaFile = o->apiCa;
            // Read after SetUrl, so an address from the command line counts as well as the
            // build's.
            const bool service = !ApiManager::GameApi::url().empty();
            if (!service && o->apiCa.empty()) return {};
            // Also reached with a bundle but no service, so that a bad file is still refused; the
            // client is then dropped with a warning.
            std::unique_ptr<engine::CurlHttpClient> client = engine::CurlHttpClient::Create(settings, &problem);
            if (!client) return (o->apiCa.empty() ? "the account service's client: " : "--api-ca: ") + problem;
            if (!service) {
                engine::Log("Api").warn("--api-ca is not used: there is no account service (--api-url)");
                return {};
            }
            engine::Http::SetClient(std::move(client));
            engine::Credentials::SetStore(engine::MakeSecretServiceStore(CredentialProfile(engine::Paths::DataDir())));
            return {};
        },
        .start = {},
        .firstScene = {},
        .onLifecycle = {},
    };
}

}  // namespace content
