#pragma once

#include "backend/Server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace backend_test {

struct Credentials {
    std::string uid;
    std::string token;
};

inline httplib::Headers Bearer(const std::string& token)
{
    return {{"Authorization", "Bearer " + token}};
}

inline nlohmann::json DocumentFor(const std::string& uid, int score = 10,
                                  const std::string& name = "Capybara")
{
    return {{"uid", uid},   {"displayName", name}, {"avatarId", 3},     {"accId", 300},
            {"toolId", 1000}, {"score", score},      {"country", "vn"}};
}

// A fresh folder under the system's temporary directory, removed with the object.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "capy-backend-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// A real backend on a loopback port picked by the system, with its own database.
class BackendTest : public ::testing::Test {
protected:
    // Tests that need a configuration file write it with this before StartServer.
    void WriteConfig(const std::string& text)
    {
        std::ofstream(ConfigPath()) << text;
        hasConfig = true;
    }

    void StartServer()
    {
        backend::ServerOptions options;
        options.address = "127.0.0.1";
        options.port = 0;
        options.databasePath = (folder.path / "backend.db").string();
        options.configPath = hasConfig ? ConfigPath() : std::string();
        server = std::make_unique<backend::Server>(options);
        ASSERT_TRUE(server->Start());
        client = MakeClient();
    }

    void TearDown() override
    {
        client.reset();
        if (server) {
            server->Stop();
        }
    }

    std::unique_ptr<httplib::Client> MakeClient() const
    {
        auto made = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        made->set_tcp_nodelay(true);
        made->set_connection_timeout(5);
        made->set_read_timeout(10);
        return made;
    }

    Credentials SignIn()
    {
        auto result = client->Post("/v1/auth/anonymous", "", "application/json");
        EXPECT_TRUE(result);
        if (!result) {
            return {};
        }
        EXPECT_EQ(result->status, 200);
        const auto body = nlohmann::json::parse(result->body);
        return {body.at("uid").get<std::string>(), body.at("token").get<std::string>()};
    }

    // The status of a PUT of `body` to `uid`'s document, -1 when no answer came.
    int Put(const std::string& uid, const std::string& body, const httplib::Headers& headers)
    {
        auto result = client->Put(("/v1/documents/data/" + uid).c_str(), headers, body,
                                  "application/json");
        return result ? result->status : -1;
    }

    // The stored document of `uid`, or null when the backend answers 404.
    nlohmann::json Get(const std::string& uid)
    {
        auto result = client->Get(("/v1/documents/data/" + uid).c_str());
        if (!result || result->status == 404) {
            return nullptr;
        }
        return nlohmann::json::parse(result->body);
    }

    nlohmann::json RemoteValues()
    {
        auto result = client->Get("/v1/config");
        EXPECT_TRUE(result);
        if (!result) {
            return nullptr;
        }
        EXPECT_EQ(result->status, 200);
        return nlohmann::json::parse(result->body).at("values");
    }

    std::string ConfigPath() const { return (folder.path / "config.json").string(); }

    TempFolder folder;
    bool hasConfig = false;
    std::unique_ptr<backend::Server> server;
    std::unique_ptr<httplib::Client> client;
};

} // namespace backend_test
