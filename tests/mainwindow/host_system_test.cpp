// The operating-system check of the main window's loading, with the host's name given.
#include <gtest/gtest.h>

#include "mainwindow/host_system.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

TEST(HostSystem, DescribedAndCheckedByName) {
    struct Case {
        std::optional<HostSystemName> name;
        const char* description;
        bool passes;
    };
    const Case cases[] = {
        {HostSystemName{"Linux", "6.1.0-18-amd64"}, "Linux, ver. 6.1.0-18-amd64", true},
        {std::nullopt, "Unknown", true},  // a name that cannot be read is no reason to stop
        {HostSystemName{"", "1.0"}, "Unknown", true},
        {HostSystemName{"SunOS", "5.11"}, "SunOS, ver. 5.11", false},
    };
    for (const Case& c : cases) {
        testing::FakePlatform host;
        EXPECT_EQ(DescribeHostSystem(c.name), c.description);
        EXPECT_EQ(CheckHostSystem(host, c.name), c.passes) << c.description;
        if (c.passes) {
            EXPECT_TRUE(host.Boxes.empty()) << c.description;
        } else {
            ASSERT_EQ(host.Boxes.size(), 1u);
            EXPECT_EQ(host.Boxes[0].Title, "Operating System");
            EXPECT_EQ(host.Boxes[0].Text,
                      std::string("This system is ") + c.description + "\r\nThis program requires Linux");
        }
    }
}

TEST(HostSystem, TheRunningHostPasses) {
    const std::optional<HostSystemName> name = ReadHostSystemName();
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->SysName, "Linux");
    EXPECT_FALSE(name->Release.empty());
    testing::FakePlatform host;
    EXPECT_TRUE(CheckHostSystem(host, name));
}

}  // namespace
}  // namespace navo
