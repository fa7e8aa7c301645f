// The image search stand-in at /v1/images/ and the server's icon.
#include "services/ImageLibrary.h"
#include "support/Accounts.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

namespace {

// Search results of the server's picture library (installed by scripts/bootstrap).
class ImagesTest : public ServerTest
{
protected:
    // The base SetUp runs first, then the test is skipped when the picture library folder holds
    // nothing.
    void SetUp() override
    {
        ServerTest::SetUp();
        if (vocaby::ImageLibrary(vocaby::ImageLibrary::defaultFolder()).empty())
            GTEST_SKIP() << "no picture library at " << vocaby::ImageLibrary::defaultFolder()
                         << "; run scripts/bootstrap";
    }
    // Every search asks for JSON. The caller supplies the rest of the query.
    ApiResponse search(const std::string &query) { return api->getPage("/v1/images/?format=json&" + query); }
};

TEST_P(ImagesTest, FindsPicturesByEnglishNamesAndKeywords)
{
    struct Case
    {
        std::string query;
        std::string expectedTitleWord; // a word of the first result's title
    };
    // %20 is an encoded space. "Cats" must find a title containing "cat". The expected word only
    // has to appear somewhere in the first title.
    for (const Case &c : {Case{"q=cat", "cat"}, Case{"q=apple", "apple"}, Case{"q=red%20apple", "apple"},
                          Case{"q=Cats", "cat"}, Case{"q=file%20folder", "folder"}}) {
        ApiResponse reply = search(c.query + "&per_page=20&page=1");
        ASSERT_EQ(reply.status, 200) << c.query << ": " << reply.raw;
        const Json &results = reply.body.at("results");
        ASSERT_FALSE(results.empty()) << c.query;
        EXPECT_NE(results[0].at("title").get<std::string>().find(c.expectedTitleWord), std::string::npos)
            << c.query << ": " << results[0].dump();
        EXPECT_TRUE(reply.body.at("page_count").is_number_integer());
    }
}

TEST_P(ImagesTest, PagesAndPageCount)
{
    ApiResponse all = search("q=icons&per_page=20&page=1");
    ASSERT_EQ(all.status, 200);
    std::size_t total = all.body.at("result_count").get<std::size_t>();
    ASSERT_GT(total, 100u);
    std::size_t pages = all.body.at("page_count").get<std::size_t>();
    // The page count is the total divided by 20, rounded up. For example, 101 results give (101 +
    // 19) / 20 = 6 pages.
    EXPECT_EQ(pages, (total + 19) / 20);
    EXPECT_EQ(all.body.at("results").size(), 20u);

    ApiResponse last = search("q=icons&per_page=20&page=" + std::to_string(pages));
    // The last page holds the remainder. With 101 results that is 101 − 5 × 20 = 1.
    EXPECT_EQ(last.body.at("results").size(), total - (pages - 1) * 20);
    // A page past the end is answered with 200 and an empty list, not an error.
    ApiResponse beyond = search("q=icons&per_page=20&page=" + std::to_string(pages + 1));
    EXPECT_EQ(beyond.status, 200);
    EXPECT_TRUE(beyond.body.at("results").empty());

    ApiResponse nothing = search("q=qwertyuiopasdf&per_page=20&page=1");
    EXPECT_EQ(nothing.status, 200);
    EXPECT_TRUE(nothing.body.at("results").empty());
    EXPECT_EQ(nothing.body.at("page_count"), 0);

    // These are refused: page 0, a page that is not a number, 501 per page, and a negative page
    // size.
    for (const std::string &bad : {"q=cat&page=0", "q=cat&page=x", "q=cat&per_page=501", "q=cat&per_page=-1"})
        EXPECT_EQ(search(bad).status, 400) << bad;
}

TEST_P(ImagesTest, ThumbnailsAndIconAreServed)
{
    ApiResponse reply = search("q=cat&per_page=1&page=1");
    ASSERT_EQ(reply.status, 200);
    std::string thumbnail = reply.body.at("results").at(0).at("thumbnail").get<std::string>();
    ApiResponse picture = api->getPage(linkPath(thumbnail));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/svg+xml");
    EXPECT_NE(picture.raw.find("<svg"), std::string::npos);

    EXPECT_EQ(api->getPage("/v1/images/thumbnails/FFFFF.svg").status, 404);
    // A thumbnail name containing encoded "../" must not reach any file outside the thumbnails.
    EXPECT_EQ(api->getPage("/v1/images/thumbnails/..%2F..%2Fpackage.svg").status, 404);

    ApiResponse icon = api->getPage("/icon.png");
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.contentType, "image/png");
    // The first 8 bytes must be the PNG file signature.
    EXPECT_EQ(icon.raw.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

} // namespace

// This suite runs on the SQLite backend only.
INSTANTIATE_TEST_SUITE_P(Backends, ImagesTest, ::testing::Values(Backend::Sqlite),
                         [](const auto &info) { return backendName(info.param); });
