/*
 * Builds what the HTTP tests talk to: certificates made with OpenSSL, a cpp-httplib server on its
 * own thread, a socket that never answers and a port nobody listens on. A TestCa makes its key and
 * self-signed certificate when constructed, then signs a leaf for each Issue() call and writes PEM
 * files, whose paths go to TestServer's TLS constructor. Both TestServer constructors end in
 * Start(), which returns only once the server is running. Failed setup throws, so a test stops
 * there instead of failing later for an unrelated reason.
 */
#include "engine/net/TestServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace net_testing {

namespace {

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

// Adds one extension given in OpenSSL's text form. The context names issuer and subject because
// some values, such as "hash", are computed from the certificate itself. X509_add_ext stores a
// copy, so the local extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `key`, named `cn`, signed by `signKey` as `issuer` (itself when null).
X509* MakeCert(EVP_PKEY* key, const std::string& cn, X509* issuer, EVP_PKEY* signKey, bool ca, const std::string& host,
               long serial) {
    // The caller owns the returned certificate and frees it with X509_free.
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago, so a slightly differing clock does no harm, until two days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2L * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    // A verifier finds the signer by this name, so it must equal the issuer's subject. A
    // self-signed certificate repeats its own.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* issuerOrSelf = issuer ? issuer : cert;
    if (ca) {
        AddExtension(cert, issuerOrSelf, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, issuerOrSelf, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, issuerOrSelf, NID_basic_constraints, "critical,CA:FALSE");
        const bool isAddress = host.find_first_not_of("0123456789.") == std::string::npos;
        AddExtension(cert, issuerOrSelf, NID_subject_alt_name, (isAddress ? "IP:" : "DNS:") + host);
    }
    // "hash" is computed from the public key, so the key has to be set before this.
    AddExtension(cert, issuerOrSelf, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers everything set above; a later change would
    // make it invalid.
    Check(X509_sign(cert, signKey, EVP_sha256()) > 0, "sign");
    return cert;
}

// Either pointer may be null and is then left out. The private key is written without encryption,
// so a server can load it without a passphrase.
void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    BIO* bio = BIO_new_file(path.c_str(), "w");
    Check(bio != nullptr, "write");
    if (cert) PEM_write_bio_X509(bio, cert);
    if (key) PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    BIO_free(bio);
}

}  // namespace

struct TestCa::Impl {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // Serials must be unique per issuer. The CA's own certificate takes 1, so issued ones start at
    // 2; mutable lets the const Issue() count on.
    mutable long serial = 2;
    // Both free functions accept null, so this also works when the constructor throws halfway.
    ~Impl() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TestCa::TestCa(std::filesystem::path dir) : _impl(std::make_unique<Impl>()), _dir(std::move(dir)) {
    _impl->key = EVP_EC_gen("P-256");
    Check(_impl->key != nullptr, "key");
    _impl->cert = MakeCert(_impl->key, "Last Line test CA", nullptr, _impl->key, true, "", 1);
    _caFile = (_dir / "ca.pem").string();
    WritePem(_caFile, _impl->cert, nullptr);
}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
TestCa::~TestCa() = default;

namespace {
// Writes a new key and its certificate (signed by `issuer`, or by itself) as "<name>.crt" and "<name>.key".
TestCa::Files WriteLeaf(const std::filesystem::path& dir, const std::string& name, const std::string& host,
                        X509* issuer, EVP_PKEY* issuerKey, long serial) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    // Without an issuer the new key signs its own certificate. The host serves both as common name
    // and as alternative name.
    X509* cert = MakeCert(key, host, issuer, issuerKey ? issuerKey : key, false, host, serial);
    TestCa::Files f{(dir / (name + ".crt")).string(), (dir / (name + ".key")).string()};
    WritePem(f.cert, cert, nullptr);
    WritePem(f.key, nullptr, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return f;
}
}  // namespace

TestCa::Files TestCa::Issue(const std::string& name, const std::string& host) const {
    return WriteLeaf(_dir, name, host, _impl->cert, _impl->key, _impl->serial++);
}

TestCa::Files TestCa::SelfSigned(const std::string& name, const std::string& host) const {
    return WriteLeaf(_dir, name, host, nullptr, nullptr, 1);
}

TestServer::TestServer() : _server(std::make_unique<httplib::Server>()) {
    Start();
}

TestServer::TestServer(const std::string& cert, const std::string& key)
    : _server(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str())), _tls(true) {
    // SSLServer does not throw on a bad certificate or key, it only becomes invalid, so that is
    // checked before anything is bound.
    if (!_server->is_valid()) throw std::runtime_error("test server: the TLS server cannot use its certificate");
    Start();
}

void TestServer::Start() {
    // One request per connection: a kept-alive connection would hold the server's stop() for its read
    // timeout.
    _server->set_keep_alive_max_count(1);
    // Binding happens on the calling thread, so the port is known before the server thread starts.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("test server: cannot bind a loopback port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() has no effect on a server that is not running yet, so returning earlier could leave
    // the destructor waiting in join() for good.
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    // stop() makes the listening call return. The thread must then be joined, since destroying a
    // joinable std::thread ends the program.
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

std::string TestServer::base() const {
    // The TLS address uses a name because the tests issue their certificates for "localhost", and
    // the client checks the host it asked for.
    return (_tls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(_port);
}

SilentListener::SilentListener() {
    // accept() is never called. The kernel completes connections into the backlog by itself, so a
    // client connects normally and then waits for an answer.
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname() reads back below.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(_fd, 16) != 0 ||
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("silent listener: cannot listen on loopback");
    _port = ntohs(a.sin_port);
}

SilentListener::~SilentListener() {
    if (_fd >= 0) ::close(_fd);
}

// Binding makes the system pick a free port. The socket never listens and is closed again, so
// connecting to that port is refused.
int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Port 0 would be "refused" for the wrong reason, so a port the system would not hand out is an error.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0;
    if (fd >= 0) ::close(fd);
    if (!bound) throw std::runtime_error("no free port on the loopback");
    return ntohs(a.sin_port);
}

}  // namespace net_testing
