/*
 * Checks a document's modified flag and what OnNewDocument resets, through a subclass that holds
 * no data and only counts the deletions asked of it.
 */
#include "framework/Document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CountingDocument : public fw::Document {
  public:
    void Serialize(fw::Archive&) override {}
    void DeleteContents() override { ++deleted; }
    int deleted = 0;
};

TEST(Document, ModifiedFlagDefaultsToSet) {
    CountingDocument doc;
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.IsModified());
}

TEST(Document, NewDocumentDeletesContentsAndClearsTheFlag) {
    CountingDocument doc;
    doc.SetTitle("maze.twl");
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnNewDocument());
    // Exactly one deletion: a skipped call and a repeated one both fail here.
    EXPECT_EQ(doc.deleted, 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().empty());
}

}  // namespace
