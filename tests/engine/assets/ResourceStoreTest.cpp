/*
 * Checks which resource paths the store accepts, how it shares what it has loaded, and how it
 * reports files it cannot load. Most tests set a root on the store of a new scene and then call
 * TryLoad, whose problems they compare; Load is used where success or an exception is expected.
 * ScratchRoot supplies a real folder tree with symbolic links for the tests that need odd or
 * changing files, while the others read the fixture folder. Loaders must be registered before the
 * first load of their type.
 */
#include "tests/engine/assets/AssetFixtures.h"

#include "tests/common/SceneRunner.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// An asset whose loader throws.
struct Explosive {};
// The loader throws whatever the bytes are, so an empty .boom file is enough to reach it. More
// than one test calls this, so registering the same type again has to work.
void RegisterExplosive() {
    ResourceStore::RegisterLoader<Explosive>(
        "tests/assets", {".boom"},
        [](const AssetBytes&) -> std::shared_ptr<Explosive> { throw std::runtime_error("it went off"); });
}

/// A scratch assets root with links into and out of it, removed afterwards.
class ScratchRoot {
public:
    ScratchRoot() : mFolder("assets-test"), mBase(mFolder.Root()) {
        // Creating Sub creates the root above it too. The folders must come first, because an
        // ofstream does not create missing folders and write does not check for failure.
        fs::create_directories(Root() / "Sub");
        fs::create_directories(mBase / "outside");
        // The name begins with "root" on purpose. Comparing paths as plain text would take
        // rootfake/Secret.txt for something below root; only a comparison by whole path components
        // tells them apart.
        fs::create_directories(mBase / "rootfake");
        write(Root() / "Inside.txt", "inside");
        write(Root() / "Sub" / "Deep.txt", "deep");
        write(Root() / "Bomb.boom", "");
        write(mBase / "outside" / "Secret.txt", "secret");
        write(mBase / "rootfake" / "Secret.txt", "look-alike");
        // A relative link target is resolved from the folder that holds the link, so "../outside"
        // leads from root to its sibling. InLink stays inside the root and must load, which shows
        // that links as such are not refused.
        fs::create_symlink("Inside.txt", Root() / "InLink.txt");
        fs::create_symlink("../outside/Secret.txt", Root() / "Link.txt");
        fs::create_symlink("../outside", Root() / "Dir");
        fs::create_symlink(mBase / "rootfake" / "Secret.txt", Root() / "Fake.txt");
    }
    [[nodiscard]] fs::path Root() const { return mBase / "root"; }

private:
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    // mFolder must stay declared before mBase: members are initialised in declaration order, and
    // mBase is taken from mFolder.
    TempFolder mFolder;
    fs::path mBase;
};

} // namespace

TEST(ResourceStore, RefusesPathsThatLeaveTheRootAndNamesThePathAskedFor) {
    RegisterAssetProbes();
    ScratchRoot scratch;
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(scratch.Root());
    struct Case {
        const char* Path;
        const char* Loaded; // text of the note, or null when refused
        const char* Reason;
    };
    // The form of the path is judged as well as its target: "Sub/../Inside" would end at a file
    // within the root, yet it is refused for its "..", and backslashes do not hide that. The links
    // have harmless-looking paths and are refused for where they lead.
    const Case cases[] = {
        {"Inside", "inside", nullptr},
        {"Sub/Deep", "deep", nullptr},
        {"InLink", "inside", nullptr},
        {"/etc/hostname", nullptr, "absolute paths are refused"},
        {"../outside/Secret", nullptr, "paths containing '..' are refused"},
        {"Sub/../Inside", nullptr, "paths containing '..' are refused"},
        {"Sub\\..\\Inside", nullptr, "paths containing '..' are refused"},
        {"Link", nullptr, "it resolves outside the assets root"},
        {"Dir/Secret", nullptr, "it resolves outside the assets root"},
        {"Fake", nullptr, "it resolves outside the assets root"},
        {"Missing", nullptr, "missing asset 'Missing': no Missing.txt under the assets root"},
        {"", nullptr, "the resource path is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        LoadResult<const TextNote> result = store.TryLoad<const TextNote>(c.Path);
        if (c.Loaded) {
            ASSERT_TRUE(result) << ToString(result.Problems);
            EXPECT_EQ(result.Asset->Text, c.Loaded);
            continue;
        }
        EXPECT_FALSE(result);
        ASSERT_EQ(result.Problems.size(), 1u) << ToString(result.Problems);
        // For a refused or missing path, File is the path as it was asked for, without an
        // extension. A file that is found and then fails is named with its extension, as
        // "Bomb.boom" is below.
        EXPECT_EQ(result.Problems[0].File, c.Path);
        EXPECT_NE(result.Problems[0].Reason.find(c.Reason), std::string::npos) << result.Problems[0].Reason;
        // The quotes are part of the search, so the row with the empty path still requires '' in
        // the reason.
        EXPECT_NE(result.Problems[0].Reason.find(std::string("'") + c.Path + "'"), std::string::npos)
            << "the reason repeats the path";
    }
}

TEST(ResourceStore, LoadsEachAssetOnceAndSharesIt) {
    RegisterAssetProbes();
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(FixtureRoot());
    auto first = store.Load<const TextNote>("Notes/Hello");
    auto again = store.Load<const TextNote>("Notes/Hello");
    // Comparing shared pointers compares addresses, so this asks for the same object and not
    // merely for equal text.
    EXPECT_EQ(first, again);
    EXPECT_EQ(store.PathOf(first.get()), "Notes/Hello");
    EXPECT_EQ(store.PathOf(&run), "") << "not one of the store's";
    auto tpl = store.Load<ObjectTemplate>("Actors/Gun");
    EXPECT_EQ(tpl, store.Load<ObjectTemplate>("Actors/Gun"));

    // The root is set to the same folder again, so the cache is dropped even when the path does
    // not change. first is still held here, so its address cannot be reused, and a different
    // pointer proves a new load.
    store.SetRoot(FixtureRoot());
    EXPECT_NE(store.Load<const TextNote>("Notes/Hello"), first) << "a new root drops the cache";
}

TEST(ResourceStore, EachSceneHasItsOwnStore) {
    RegisterAssetProbes();
    std::shared_ptr<const TextNote> fromFirst;
    {
        SceneRunner first;
        ResourceStore::Current().SetRoot(FixtureRoot());
        fromFirst = ResourceStore::Current().Load<const TextNote>("Notes/Hello");
        SceneRunner second;
        // Current() no longer gives the first scene's store once the second runner exists, though
        // the first is still alive.
        EXPECT_NE(&ResourceStore::Current(), &first.scene().Service<ResourceStore>());
        // The first store was given the fixture root, so this also shows that a root set in one
        // scene does not carry over to the next.
        EXPECT_EQ(ResourceStore::Current().Root(), fs::absolute(ResourceStore::DefaultRoot()))
            << "a fresh scene starts from the default root";
        ResourceStore::Current().SetRoot(FixtureRoot());
        EXPECT_NE(ResourceStore::Current().Load<const TextNote>("Notes/Hello"), fromFirst);
    }
    // Both runners ended with the block above, so only the shared pointer still keeps the note.
    EXPECT_EQ(fromFirst->Text, "hello") << "assets outlive the store that loaded them";
}

TEST(ResourceStore, ReportsLoaderFailuresWithTheFile) {
    RegisterAssetProbes();
    RegisterExplosive();
    ScratchRoot scratch;
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(scratch.Root());

    // The exception must not leave TryLoad: its text becomes the reason, and the file is named
    // with the extension of the loader.
    LoadResult<Explosive> thrown = store.TryLoad<Explosive>("Bomb");
    ASSERT_EQ(thrown.Problems.size(), 1u);
    EXPECT_EQ(thrown.Problems[0].ToString(), "Bomb.boom: error: it went off");

    // No loader is registered for int. The file Inside.txt exists, but the type decides which
    // loader and extensions apply, so that does not help.
    LoadResult<int> unknown = store.TryLoad<int>("Inside");
    ASSERT_EQ(unknown.Problems.size(), 1u);
    EXPECT_EQ(unknown.Problems[0].Reason,
              "no loader is registered for assets of type int (asked for 'Inside')");

    // A try block is used in place of EXPECT_THROW because the caught error's problems and message
    // are examined too.
    try {
        (void)store.Load<const TextNote>("Sub/Nope");
        FAIL() << "a missing asset throws";
    } catch (const AssetError& e) {
        ASSERT_EQ(e.Problems().size(), 1u);
        EXPECT_EQ(e.Problems()[0].File, "Sub/Nope");
        EXPECT_NE(std::string(e.what()).find("missing asset 'Sub/Nope'"), std::string::npos);
    }
}

TEST(ResourceStore, RefusesWhatIsNoFileOrTooBigBeforeReadingIt) {
    RegisterAssetProbes();
    RegisterExplosive();
    ScratchRoot scratch;
    const fs::path root = scratch.Root();
    // The folder bears the extension of a note, so the lookup of "Folder" finds it and has to
    // notice what it is.
    fs::create_directories(root / "Folder.txt");
    // Opening a named pipe for reading normally blocks until a writer appears. The store must
    // refuse it by its file type before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo((root / "Pipe.txt").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "Device.txt");
    // Sparse: the size is refused before a byte is read.
    std::ofstream(root / "Huge.txt").close();
    // 10 << 30 is the 10737418240 bytes named in the expected line. The file is created empty
    // first, since resize_file needs an existing one.
    fs::resize_file(root / "Huge.txt", 10ull << 30);
    std::ofstream(root / "Big.boom").close();
    fs::resize_file(root / "Big.boom", 2ull << 20);

    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(root);
    struct Case {
        const char* Path;
        const char* Line;
    } cases[] = {
        {"Folder", "Folder.txt: error: cannot be read: it is a folder, not a file"},
        {"Pipe", "Pipe.txt: error: cannot be read: it is a named pipe, not a file"},
        {"Huge", "Huge.txt: error: the file is 10737418240 bytes; files of this kind may have at most "
                 "1048576 (1 MiB)"},
    };
    for (const Case& c : cases) {
        LoadResult<const TextNote> loaded = store.TryLoad<const TextNote>(c.Path);
        EXPECT_FALSE(loaded) << c.Path;
        EXPECT_EQ(ToString(loaded.Problems), c.Line);
    }
    // A device reached through a link is outside the root, and refused for that.
    EXPECT_FALSE(store.TryLoad<const TextNote>("Device"));
    // The size is 2 << 20 = 2097152 bytes. Getting this line and not "it went off" shows that the
    // loader was never called.
    EXPECT_EQ(
        ToString(store.TryLoad<Explosive>("Big").Problems),
        "Big.boom: error: the file is 2097152 bytes; files of this kind may have at most 1048576 (1 MiB)");
}

TEST(ResourceStore, AFileThatFailedIsReadAndReportedOnce) {
    RegisterAssetProbes();
    ScratchRoot scratch;
    std::ofstream(scratch.Root() / "Broken.txt") << "BAD note";
    std::ofstream(scratch.Root() / "User.json")
        << R"({"components": [{"type": "Probe", "fields": {"Note": "Broken"}}]})";
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(scratch.Root());

    const AssetProblems first = store.TryLoad<const TextNote>("Broken").Problems;
    ASSERT_EQ(first.size(), 1u);
    // With the file gone, a second read would report a missing asset. Getting the first problems
    // back unchanged proves that the failure itself was remembered.
    fs::remove(scratch.Root() / "Broken.txt");
    EXPECT_EQ(store.TryLoad<const TextNote>("Broken").Problems, first) << "not read again";

    // A user of the failed file gets one line that points at it, not the file's problems again.
    const AssetProblems user = store.TryLoad<ObjectTemplate>("User").Problems;
    // There is one problem here because the note had already failed in this store. In the
    // BrokenAsset case of the template tests, where the note is first met during the template's
    // own load, two are expected.
    ASSERT_EQ(user.size(), 1u) << ToString(user);
    EXPECT_TRUE(user[0].FollowOn);
    EXPECT_EQ(
        user[0].ToString(),
        "User.json: error: $.components[0].fields.Note: 'Broken' could not be loaded (see its own problems)");
}

TEST(ResourceStore, AFolderThatCannotBeReadIsNamedAndTheWalkGoesOn) {
    RegisterAssetProbes();
    ScratchRoot scratch;
    fs::create_directories(scratch.Root() / "Locked");
    std::ofstream(scratch.Root() / "Locked" / "Hidden.txt") << "x";
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(scratch.Root());
    // Injected: root reads any folder, so permissions cannot plant this failure.
    store.SetDirectoryReader([](const fs::path& folder, std::vector<fs::path>& out) -> std::error_code {
        // The error is returned with nothing added to the list, so Hidden.txt can never be seen.
        // Other folders are read from disk as usual.
        if (folder.filename() == "Locked") return std::make_error_code(std::errc::permission_denied);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            out.push_back(entry.path());
        return error;
    });
    AssetProblems problems;
    std::vector<std::string> files;
    // Problems go into the vector passed in while the files that were found are still returned, so
    // one call gives both results. The filter drops Bomb.boom.
    for (const ResourceStore::AssetFile& f : store.ListAssets(&problems))
        if (f.File.ends_with(".txt")) files.push_back(f.File);
    EXPECT_EQ(ToString(problems),
              "Locked/: error: cannot read this folder (Permission denied); its assets were not checked");
    // directory_iterator gives entries in no particular order, so the fixed order expected here
    // has to come from ListAssets; it is by bytes, with InLink before Inside. Fake.txt and
    // Link.txt are listed although loading them is refused, but nothing below the linked folder
    // Dir appears.
    EXPECT_EQ(files,
              (std::vector<std::string>{"Fake.txt", "InLink.txt", "Inside.txt", "Link.txt", "Sub/Deep.txt"}));
}
