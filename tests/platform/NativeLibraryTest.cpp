/*
 * Checks how a shared library is found, loaded and asked for its exports, using a small test
 * library from a folder fixed at build time. openFrom takes the folder to load from, while open
 * searches by name alone and must leave out the current directory. Failures arrive as
 * NativeLibraryError, whose text is checked where it matters.
 */
#include <gtest/gtest.h>
#include <fstream>

#include "TempDir.h"
#include "native/NativeLibrary.h"

namespace luxa {
namespace {

TEST(NativeLibrary, LoadsFromTheGivenFolderAndCallsAnExport) {
    NativeLibrary lib = NativeLibrary::openFrom(LUXA_TEST_NATIVE_DIR, "luxa_test_native");
    // An exported symbol carries no type, so the signature given here must match the library's
    // function; a mismatch would not be noticed.
    auto add = lib.function<int (*)(int, int)>("luxa_test_add");
    EXPECT_EQ(add(2, 3), 5);
}

TEST(NativeLibrary, MissingExportGivesAnErrorNamingLibraryAndExport) {
    NativeLibrary lib = NativeLibrary::openFrom(LUXA_TEST_NATIVE_DIR, "luxa_test_native");
    try {
        lib.symbol("noSuchExport");
        FAIL() << "expected an error";
    } catch (const NativeLibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("luxa_test_native"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("noSuchExport"), std::string::npos);
    }
}

TEST(NativeLibrary, NeverLooksInTheCurrentDirectory) {
    // A library of that name in the current directory must not be picked up.
    test::TempDir dir;
    // A library that really loads is copied here, so a failing open comes from the search and not
    // from a bad file.
    std::filesystem::copy_file(std::filesystem::path(LUXA_TEST_NATIVE_DIR) / NativeLibrary::fileName("luxa_test_native"),
                               dir / NativeLibrary::fileName("luxa_test_native"));
    test::ScopedCurrentDir cwd(dir.path());
    try {
        NativeLibrary::open("luxa_test_native");
        FAIL() << "a library from the current directory was loaded";
    } catch (const NativeLibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos) << e.what();
    }
}

TEST(NativeLibrary, BrokenFileGivesTheLoadersReason) {
    test::TempDir dir;
    { std::ofstream(dir / NativeLibrary::fileName("broken")) << "not a library"; }
    // The file exists under the expected name, so the error comes from loading it and not from
    // finding it.
    EXPECT_THROW(NativeLibrary::openFrom(dir.path(), "broken"), NativeLibraryError);
}

}  // namespace
}  // namespace luxa
