// The registry of systems other than Windows: nothing is registered in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "about/sysinfo.h"
#include "about/tests/registry_memory.h"
#include "tests/support/launcher_fakes.h"

namespace {

using velistra::kHkeyLocalMachine;
using velistra::RegistryKey;
using velistra::RegistryResult;

// The program's own registry on this system holds nothing, so "System Info..."
// always shows the message here.
TEST(PlatformRegistryTest, NothingIsRegistered) {
    velistra::fakes::RecordingServices services;
    velistra::StartSysInfo(velistra::PlatformRegistry(), services.Services());
    EXPECT_TRUE(services.Launches.empty());
    EXPECT_EQ(
        services.Messages,
        std::vector<std::string>{"Le informazioni sul sistema non sono attualmente disponibili."});
}

// What one open, a query on what it gave and a close come to.
struct Answers {
    RegistryResult Open;
    RegistryResult Query;
    RegistryResult QueryAfterClose;

    bool operator==(const Answers &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Answers &a) {
    return out << "open " << a.Open << ", query " << a.Query << ", query after close "
               << a.QueryAfterClose;
}

Answers Ask(velistra::Registry &registry, RegistryKey root, const std::string &name,
            std::uint32_t access) {
    std::vector<std::uint8_t> buffer(velistra::kValueBufferSize);
    const auto query = [&](RegistryKey key) {
        std::uint32_t type = 0;
        std::uint32_t size = velistra::kValueBufferSize;
        return registry.QueryValue(key, "PATH", type,
                                   velistra::ValueBuffer(buffer.data(), velistra::kValueBufferSize),
                                   size);
    };
    RegistryKey key = 0;
    Answers answers{registry.OpenKey(root, name, 0, access, key), 0, 0};
    if (answers.Open != velistra::kErrorSuccess) {
        key = 0x7770;  // a handle never given out
    }
    answers.Query = query(key);
    registry.CloseKey(key);
    answers.QueryAfterClose = query(key);
    return answers;
}

// The same result codes as a registry with no keys at all, the in-memory one
// left empty: below a root every key is missing, a root itself opens with the
// rights a standard user has, and a handle not given out (or closed) is
// invalid.
TEST(PlatformRegistryTest, AnswersAsAnEmptyRegistry) {
    struct Request {
        RegistryKey Root;
        const char *Name;
        std::uint32_t Access;
        Answers Expected;
    };
    const RegistryResult ok = velistra::kErrorSuccess;
    const RegistryResult missing = velistra::kErrorFileNotFound;
    const RegistryResult denied = velistra::kErrorAccessDenied;
    const RegistryResult invalid = velistra::kErrorInvalidHandle;
    const RegistryKey currentUser = 0x80000001;
    const std::vector<Request> requests = {
        {kHkeyLocalMachine,
         "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
         velistra::kKeyRead,
         {missing, invalid, invalid}},
        {kHkeyLocalMachine,
         "SOFTWARE\\Microsoft\\Shared Tools Location",
         velistra::kKeyRead,
         {missing, invalid, invalid}},
        {kHkeyLocalMachine, "SOFTWARE", 0xF003F, {missing, invalid, invalid}},
        {kHkeyLocalMachine, "", velistra::kKeyRead, {ok, missing, invalid}},
        {kHkeyLocalMachine, "", velistra::kKeyRead | 0x0100, {ok, missing, invalid}},
        {kHkeyLocalMachine, "", 0xF003F, {denied, invalid, invalid}},
        {currentUser, "", 0xF003F, {ok, missing, invalid}},
        {currentUser, "Software", velistra::kKeyRead, {missing, invalid, invalid}},
        {0x80000007, "", velistra::kKeyRead, {invalid, invalid, invalid}},
        {0x1000, "", velistra::kKeyRead, {invalid, invalid, invalid}},
    };
    for (const Request &request : requests) {
        velistra::MemoryRegistry empty;
        EXPECT_EQ(Ask(velistra::PlatformRegistry(), request.Root, request.Name, request.Access),
                  request.Expected)
            << std::hex << request.Root << " \"" << request.Name << "\" " << request.Access;
        EXPECT_EQ(Ask(empty, request.Root, request.Name, request.Access), request.Expected)
            << "in memory: " << std::hex << request.Root << " \"" << request.Name << "\" "
            << request.Access;
    }
}

// A key opened on a root opens only itself again, and is closed once.
TEST(PlatformRegistryTest, OpenedRootsOpenNothingBelowThem) {
    velistra::Registry &registry = velistra::PlatformRegistry();
    RegistryKey root = 0;
    ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, "", 0, velistra::kKeyRead, root),
              velistra::kErrorSuccess);
    RegistryKey again = 0;
    EXPECT_EQ(registry.OpenKey(root, "SOFTWARE", 0, velistra::kKeyRead, again),
              velistra::kErrorFileNotFound);
    ASSERT_EQ(registry.OpenKey(root, "", 0, velistra::kKeyRead, again), velistra::kErrorSuccess);
    EXPECT_NE(again, root);
    // Write rights below HKEY_LOCAL_MACHINE stay refused through a handle too.
    RegistryKey written = 0;
    EXPECT_EQ(registry.OpenKey(root, "", 0, 0xF003F, written), velistra::kErrorAccessDenied);
    registry.CloseKey(again);
    registry.CloseKey(root);
    EXPECT_EQ(registry.OpenKey(root, "", 0, velistra::kKeyRead, again),
              velistra::kErrorInvalidHandle);
}

}  // namespace
