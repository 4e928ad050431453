#pragma once
// Helpers of the content-bundle tests: bundles made in code, a player's data folder of the
// test's own, and a content server on 127.0.0.1 (never another address) that answers the
// download POST with the bundle its body names, or with the failure a case asks for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/bundles/BundleFormat.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "tests/engine/net/LocalServers.h"

namespace bundletest {

namespace fs = std::filesystem;

// A scene bundle of one scene, or a resource bundle of one prefab; `filler` bytes of a text asset
// make it as large as a case needs.
inline std::string SceneBundle(const std::string& scene, size_t filler = 0) {
    BundleContents c;
    c.name   = "scene";
    c.scenes = {
        {"Scenes/" + scene + ".json", R"({"objects": [{"name": "Bundled )" + scene + R"("}]})"}};
    if (filler) c.assets = {{"Filler", BundleAssetKind::Text, std::string(filler, 'f')}};
    return BundleFormat::Encode(c);
}
inline std::string ResourceBundle(size_t filler = 0) {
    BundleContents c;
    c.name   = "resources";
    c.assets = {{"Prefabs/Enemy", BundleAssetKind::Prefab, R"({"objects": [{"name": "Enemy"}]})"}};
    if (filler) c.assets.push_back({"Filler", BundleAssetKind::Text, std::string(filler, 'f')});
    return BundleFormat::Encode(c);
}

// The player's data folder and the streaming folder of this test, gone with the helper.
class TempDataFolders {
  public:
    TempDataFolders() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("bundle-test-" + std::to_string(::getpid()) + "-" +
                                             test->test_suite_name() + "-" + test->name());
        fs::remove_all(root_);
        fs::create_directories(streaming());
        Application::SetPersistentDataPath(persistent());
        Application::SetStreamingAssetsPath(streaming());
    }
    ~TempDataFolders() {
        Application::ResetPaths();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path persistent() const { return root_ / "data"; }
    fs::path streaming() const { return root_ / "streaming"; }

  private:
    fs::path root_;
};

// The content server. Each POST is recorded; its reply follows the mode of its bundle kind.
class ContentServer {
  public:
    enum class Mode { Bundle, NotBundle, Status404, Stall, Hold };
    struct Post {
        std::string contentType;
        std::string body;
    };

    ContentServer() {
        server_.server().Post("/content", [this](const httplib::Request& req,
                                                 httplib::Response& res) { Answer(req, res); });
        server_.server().Get(R"(/streaming/(.+))",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 std::lock_guard lock(m_);
                                 const auto      it = streamed.find(req.matches[1]);
                                 if (it == streamed.end()) {
                                     res.status = 404;
                                     return;
                                 }
                                 res.set_content(it->second, "application/octet-stream");
                             });
        started_ = server_.Start();
    }
    ~ContentServer() {
        Release();
        server_.Stop();
    }

    bool        started() const { return started_; }
    std::string Url() const { return server_.Url("/content"); }
    std::string StreamingUrl() const { return server_.Url("/streaming"); }

    void SetMode(bool scene, Mode mode) { (scene ? sceneMode_ : resourceMode_) = mode; }
    void SetReplies(std::string sceneBytes, std::string resourceBytes) {
        std::lock_guard lock(m_);
        sceneReply_    = std::move(sceneBytes);
        resourceReply_ = std::move(resourceBytes);
    }
    // Held replies wait until released (3 s at most); Rearm holds the next ones again.
    void Release() {
        std::lock_guard lock(m_);
        released_ = true;
        cv_.notify_all();
    }
    void Rearm() {
        std::lock_guard lock(m_);
        released_ = false;
    }
    std::vector<Post> Posts() const {
        std::lock_guard lock(m_);
        return posts_;
    }

    std::map<std::string, std::string> streamed;  // name -> bytes; set before use

  private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        const auto  body  = nlohmann::json::parse(req.body, nullptr, false);
        const auto  file  = body.is_object() ? body.value("fileName", "") : "";
        const bool  scene = file.find("scene.") != std::string::npos;
        std::string reply;
        {
            std::lock_guard lock(m_);
            posts_.push_back({req.get_header_value("Content-Type"), req.body});
            reply = scene ? sceneReply_ : resourceReply_;
        }
        switch (scene ? sceneMode_.load() : resourceMode_.load()) {
            case Mode::NotBundle:
                res.set_content("<html>not here</html>", "text/html");
                return;
            case Mode::Status404:
                res.status = 404;
                res.set_content("missing", "text/plain");
                return;
            case Mode::Stall:
            case Mode::Hold: {
                std::unique_lock lock(m_);
                cv_.wait_for(lock, std::chrono::seconds(3), [this] { return released_; });
                if (scene ? sceneMode_ == Mode::Stall : resourceMode_ == Mode::Stall) return;
                break;
            }
            case Mode::Bundle:
                break;
        }
        // Sent in pieces with a pause halfway, so a download shows its progress over frames
        // however slow they are.
        auto shared = std::make_shared<std::string>(std::move(reply));
        auto paused = std::make_shared<bool>(false);
        res.set_content_provider(
            shared->size(), "application/octet-stream",
            [shared, paused](size_t offset, size_t length, httplib::DataSink& sink) {
                if (!*paused && offset >= shared->size() / 2) {
                    *paused = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                const size_t n = std::min<size_t>(length, 64 * 1024);
                return sink.write(shared->data() + offset, n);
            });
    }

    testnet::HttpServer<>   server_;
    bool                    started_ = false;
    std::atomic<Mode>       sceneMode_{Mode::Bundle}, resourceMode_{Mode::Bundle};
    mutable std::mutex      m_;
    std::condition_variable cv_;
    bool                    released_ = false;
    std::string             sceneReply_, resourceReply_;
    std::vector<Post>       posts_;
};

// An address on the loopback where nothing listens.
inline std::string ClosedPortUrl() {
    return "http://127.0.0.1:" + std::to_string(testnet::ClosedPort()) + "/content";
}

inline std::string ReadFile(const fs::path& file) {
    return Files::ReadAll(file).value_or("(missing)");
}

}  // namespace bundletest
