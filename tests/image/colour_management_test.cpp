// Colour management, held against ImageMagick's with the same profiles.

#include <gmock/gmock.h>

#include "image/image_files.h"
#include "instance/settings.h"

namespace korvala::test {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::StartsWith;

const std::string kProfiles = "/usr/share/color/icc/";
const std::string kSwapped = kProfiles + "colord/SwappedRedAndGreen.icc";
const std::string kCmykProfile = kProfiles + "ghostscript/default_cmyk.icc";

// Embeds a profile without converting to it.
Bytes TiffWithProfile(const std::string& photo, const std::string& profile) {
    // The photo commands strip what profiles the picture had, so here -profile only attaches one;
    // on a picture that has a profile already it would convert the colours.
    return Made(photo + "-profile " + profile + " tiff:image");
}

TEST(ColourManagement, GivesTheColoursOfTheEmbeddedProfile) {
    const struct {
        std::string photo, profile, cmsInfo;
    } cases[] = {
        {kPhoto, kSwapped, "embedded profile: Swapped Red and Green"},  // of version 4, with translations
        {kPhoto, kProfiles + "compatibleWithAdobeRGB1998.icc", "embedded profile: Compatible with Adobe RGB (1998)"},
        {kPhoto + "-colorspace Gray ", kProfiles + "Gray.icc", "embedded profile: Gray"},
        {kPhoto + "-resize '301x3!' -colorspace CMYK ", kCmykProfile,
         "embedded CMYK profile: Artifex CMYK SWOP Profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        const Bytes file = TiffWithProfile(c.photo, c.profile);
        // The file now carries a profile, so this second -profile makes ImageMagick convert from
        // the embedded one to sRGB.
        const std::string toScreen = "-intent Perceptual -profile " + kProfiles + "sRGB.icc";
        const auto [image, messages] = Read(file, true);
        EXPECT_LE(DistanceFromOutside(image, "image", toScreen), 3);
        // Without management the picture has to be clearly off, or the check above would pass for
        // a reader that ignores the profile.
        EXPECT_GT(DistanceFromOutside(Read(file, false).image, "image", toScreen), 10);
        EXPECT_THAT(image.cmsInfo, StartsWith(c.cmsInfo));
        EXPECT_THAT(messages.boxes, IsEmpty());
    }
}

TEST(ColourManagement, KeepsAlphaAndTakesFilesWithoutProfileForSrgb) {
    for (const std::string& photo : {kSeeThroughPhoto, kPhoto + "-colorspace Gray "}) {
        const Bytes file = Made(photo + "tiff:image");
        const Image managed = Read(file, true).image;
        // The levels are promoted to int before the subtraction, so 3 - 4 gives -1 and not 255.
        const auto nearlyEqual = testing::Truly([](auto pair) { return std::abs(get<0>(pair) - get<1>(pair)) <= 1; });
        EXPECT_THAT(PixelsOf(managed), testing::Pointwise(nearlyEqual, PixelsOf(Read(file, false).image)));
        EXPECT_THAT(managed.cmsInfo, StartsWith("Default RGB profile \"sRGB Color Space Profile.icm\": "));
    }
}

TEST(ColourManagement, TurnsTheColoursOfWhatIsSeeThroughAndNotWhatShowsOfThem) {
    // Managed pixels come with their alpha multiplied in, so the reference is converted first and
    // multiplied by u*a afterwards. The trailing space separates the options appended below.
    const std::string toScreen = "-intent Perceptual -profile " + kProfiles + "sRGB.icc ";
    for (const std::string profile : {"colord/ProPhotoRGB.icc", "compatibleWithAdobeRGB1998.icc"}) {
        SCOPED_TRACE(profile);
        const Bytes file = TiffWithProfile(kSeeThroughPhoto, kProfiles + profile);
        const Image managed = Read(file, true).image;
        ASSERT_EQ(managed.components, 4);
        // A level lost where the raster multiplied the alpha in grows where the transform is steep, in dark colours.
        EXPECT_LE(DistanceFromOutside(managed, "image", toScreen + "-channel RGB -fx 'u*a' +channel"), 4);
    }
}

TEST(ColourManagement, FallsBackOnPlainColours) {
    // Reads with management and without, expects the same pixels from both, and hands back the
    // boxes of the managed read.
    const auto boxesOfPlainRead = [](const Bytes& file) {
        const auto [image, messages] = Read(file, true);
        EXPECT_EQ(PixelsOf(image), PixelsOf(Read(file, false).image));
        return messages.boxes;
    };
    EXPECT_THAT(
        boxesOfPlainRead(Made(kPhoto + "-colorspace CMYK tiff:image")),
        ElementsAre(Field(&PendingBox::text,
                          StartsWith("No ICC profile embedded in this CMYK image.\nCan't open default source "
                                     "profile eucmyk06.icm\nPlease install it in your color profile path\nC:"))));

    // Inks that call themselves RGB, with the inks' profile.
    TiffWithProfile(kPhoto + "-colorspace CMYK ", kCmykProfile);
    // tiffset edits the file "image" that the call above left in the working directory, which is
    // why that call's result goes unused.
    EXPECT_THAT(boxesOfPlainRead(Made("tiffset -s PhotometricInterpretation 2 image")), IsEmpty());

    // The settings outlive this test. The check below is an EXPECT, which carries on after a
    // failure, so the default is restored for later tests either way.
    settings.monitorProfile = "missing.icm";
    EXPECT_THAT(boxesOfPlainRead(TiffWithProfile(kPhoto, kSwapped)),
                ElementsAre(Field(&PendingBox::text, "Can't open default destination profile missing.icm")));
    settings.monitorProfile = ConfigSettings().monitorProfile;
}

TEST(ColourManagement, SurvivesAProfileThatLies) {
    constexpr size_t kSignatureOffset = 36, kHeaderAndTagTable = 300;
    const Bytes sound = TiffWithProfile(kPhoto, kProfiles + "compatibleWithAdobeRGB1998.icc");
    // An ICC profile has "acsp" at byte 36 of its header, so stepping back 36 from the match gives
    // the profile's start.
    const size_t profile = std::ranges::search(sound, ToBytes("acsp")).begin() - sound.begin() - kSignatureOffset;
    // Each round spoils one word of four bytes in a fresh copy. The 300 bytes take in the header
    // of 128, the tag count of 4 and 14 table entries of 12.
    for (size_t word = 0; word < kHeaderAndTagTable; word += 4) {
        for (const uint8_t huge : {0x7F, 0xFF}) {
            Bytes file = sound;
            std::fill_n(&file[profile + word], 4, huge);
            EXPECT_TRUE(Read(file, true).image.pixels) << word;
        }
    }
}

}  // namespace
}  // namespace korvala::test
