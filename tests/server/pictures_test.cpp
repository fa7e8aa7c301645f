// Pictures learners upload for their words: kept by kind, served at a public address.
#include "support/Accounts.h"
#include "util/Crypto.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

namespace {

class PicturesTest : public ServerTest
{
protected:
    // Encodes the raw bytes as base64 into the "data" field and posts them with the given bearer
    // token, so an empty token sends the upload without a session.
    ApiResponse upload(const std::string &token, const std::string &bytes)
    {
        return api->post("pictures", token, Json{{"data", vocaby::Crypto::base64(bytes)}});
    }
};

// The explicit length keeps the embedded NUL bytes, which would otherwise end the string early;
// only the opening bytes look like a picture, yet the upload below is accepted.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR-rest-of-a-png", 29);

TEST_P(PicturesTest, AnUploadedPictureIsServedAsWhatItIs)
{
    TestUser ada = signUp(*server, *api, "Ada", "ada@example.org");
    struct Case
    {
        std::string bytes;
        std::string extension;
        std::string type;
    };
    // Each case pairs a picture's opening bytes with the extension its address must end in and the
    // content type it must be served with; the WebP literal also carries NULs, hence its length.
    for (const Case &c : {Case{kPng, "png", "image/png"}, Case{"\xff\xd8\xff\xe0jpeg-body", "jpg", "image/jpeg"},
                          Case{"GIF89a-body", "gif", "image/gif"},
                          Case{std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "webp", "image/webp"}}) {
        ApiResponse stored = upload(ada.token, c.bytes);
        ASSERT_EQ(stored.status, 200) << stored.raw;
        EXPECT_EQ(stored.message(), "picture.created");
        std::string url = stored.data().at("url").get<std::string>();
        // For "png" this compares the last four characters of the address with ".png".
        EXPECT_EQ(url.substr(url.size() - c.extension.size() - 1), "." + c.extension);
        // Fetched with no token, so stored pictures are public to anyone holding the address.
        ApiResponse served = api->getPage(linkPath(url)); // no credentials
        EXPECT_EQ(served.status, 200) << url;
        EXPECT_EQ(served.contentType, c.type);
        EXPECT_EQ(served.raw, c.bytes);
    }
}

TEST_P(PicturesTest, RefusesOtherKindsSizesAndStrangers)
{
    TestUser ada = signUp(*server, *api, "Ada", "ada@example.org");
    struct Case
    {
        std::string bytes;
        int status;
        std::string message;
    };
    // An SVG is refused by kind; an empty upload and a JPEG start followed by 700 KiB are both
    // refused by size with 413.
    for (const Case &c : {Case{"<svg onload='x'/>", 400, "error.picture.type"}, Case{"", 413, "error.picture.size"},
                          Case{"\xff\xd8\xff" + std::string(700 * 1024, 'x'), 413, "error.picture.size"}}) {
        ApiResponse refused = upload(ada.token, c.bytes);
        EXPECT_EQ(refused.status, c.status) << c.message;
        EXPECT_EQ(refused.message(), c.message);
    }
    // Data that is not valid base64 gets the kind error, not a separate decoding error.
    EXPECT_EQ(api->post("pictures", ada.token, Json{{"data", "not base64!"}}).message(), "error.picture.type");
    EXPECT_EQ(api->post("pictures", ada.token, Json::object()).status, 400);
    EXPECT_EQ(upload("", kPng).status, 401);

    ApiResponse stored = upload(ada.token, kPng);
    ASSERT_EQ(stored.status, 200);
    std::string path = linkPath(stored.data().at("url").get<std::string>());
    // Swaps the last three characters, "png" for "jpg": the same name under another extension is
    // not found.
    std::string asJpeg = path.substr(0, path.size() - 3) + "jpg";
    EXPECT_EQ(api->getPage(asJpeg).status, 404);
    EXPECT_EQ(api->getPage("/pictures/0123456789abcdef01234567.png").status, 404);
}

} // namespace

VOCABY_BACKENDS(PicturesTest);
