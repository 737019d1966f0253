// A web view's resource table: handles, typed look-ups and closing.

#include "framework/core/resource_table.hpp"

#include <gtest/gtest.h>

namespace {

using framework::Resource;
using framework::ResourceTable;

struct Offer : Resource {
    int value = 0;
};
// Adds nothing to Resource: it only has to be another type than Offer, so that a valid handle can
// be asked for with the wrong type.
struct Package : Resource {};

TEST(ResourceTable, HandlesLookUpsAndClosing) {
    ResourceTable table;
    auto offer = std::make_shared<Offer>();
    offer->value = 7;
    auto first = table.add(offer);
    auto second = table.add(std::make_shared<Package>());
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);

    // This result holds a share of the offer until the test ends, which is why its value can still
    // be read after the handle is closed.
    auto found = table.get<Offer>(first);
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)->value, 7);
    auto wrong_type = table.get<Offer>(second);
    ASSERT_FALSE(wrong_type);
    EXPECT_EQ(wrong_type.error(), "resource id " + std::to_string(second) + " is invalid");

    ASSERT_TRUE(table.close(first));
    auto closed = table.get<Offer>(first);
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error(), "resource id " + std::to_string(first) + " is invalid");
    auto twice = table.close(first);
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error(), "resource id " + std::to_string(first) + " is invalid");
    EXPECT_EQ((*found)->value, 7) << "a holder keeps a closed resource alive";
    EXPECT_NE(table.add(std::make_shared<Package>()), first) << "a handle is not handed out again";
    // The two left are the first package and the one added on the line above; the closed offer no
    // longer counts.
    EXPECT_EQ(table.size(), 2u);
}

}  // namespace
