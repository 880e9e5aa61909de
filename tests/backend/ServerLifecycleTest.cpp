#include "BackendFixture.h"

namespace backend_test {
namespace {

using ServerLifecycleTest = BackendTest;

TEST_F(ServerLifecycleTest, APortInUseFailsInsteadOfBeingShared)
{
    StartServer();
    backend::ServerOptions options;
    options.port = server->Port();
    options.databasePath = (folder.path / "second.db").string();
    backend::Server second(options);
    EXPECT_FALSE(second.Start());
    EXPECT_FALSE(second.IsRunning());
}

TEST_F(ServerLifecycleTest, StopsAndRestartsOnTheSameDatabase)
{
    StartServer();
    const Credentials user = SignIn();
    ASSERT_EQ(Put(user.uid, DocumentFor(user.uid, 77).dump(), Bearer(user.token)), 200);
    client.reset();
    server->Stop();
    EXPECT_FALSE(server->IsRunning());
    server->Stop();

    ASSERT_TRUE(server->Start());
    client = MakeClient();
    EXPECT_EQ(Get(user.uid), DocumentFor(user.uid, 77));
    // The token still works after the restart.
    EXPECT_EQ(Put(user.uid, DocumentFor(user.uid, 78).dump(), Bearer(user.token)), 200);
}

TEST_F(ServerLifecycleTest, UnopenableDatabaseFailsToStart)
{
    backend::ServerOptions options;
    options.databasePath = (folder.path / "missing-folder" / "backend.db").string();
    backend::Server broken(options);
    EXPECT_FALSE(broken.Start());
}

} // namespace
} // namespace backend_test
