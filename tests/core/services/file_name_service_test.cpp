// GetFileName: the kinds' filters and titles, and the folder remembered per kind.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <sstream>

#include "core/file_kinds.h"
#include "core/file_name_service.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

struct ScriptedDialog : FileDialogRunner {
    std::vector<FileDialogRequest> Requests;
    std::deque<std::optional<FileDialogAnswer>> Answers;
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override {
        Requests.push_back(request);
        if (Answers.empty()) return std::nullopt;
        auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

class FileNameServiceTest : public ::testing::Test {
protected:
    std::string Paths(const char* key) { return host.ReadSetting("Paths", key, "<missing>"); }

    testing::FakePlatform host;
    ScriptedDialog dialog;
    FileNameService files{host, dialog};
};

TEST(FileKinds, FiltersOfTheKinds) {
    EXPECT_EQ(ResolveFileKind("").Filter, "All Files (*.*)|*.*");
    EXPECT_EQ(ResolveFileKind("FMT").Filter, "Disk Format Files  (*.fmt)|*.fmt|All Files (*.*)|*.*");
    EXPECT_EQ(ResolveFileKind("iopanels").Filter, "IO Panel Files (*.iop;*.iopanel)|*.iop;*.iopanel");
    EXPECT_EQ(ResolveFileKind("Cassette").Filter, "Cassette Tape(*.cas)|*.cas|All Files (*.*)|*.*");
    EXPECT_EQ(ResolveFileKind("ULOAD").TitleWord, "\"Upload to Host System\"");

    const ResolvedFileKind unknown = ResolveFileKind("xyz");
    EXPECT_EQ(unknown.Filter, "File (*.xyz)|*.xyz|All Files (*.*)|*.*");
    EXPECT_EQ(unknown.DefaultExt, "xyz");
    EXPECT_EQ(unknown.PathsKey, "ELSE");
    EXPECT_EQ(unknown.TitleWord, "");

    const ResolvedFileKind drive = ResolveFileKind("drv03");
    EXPECT_EQ(drive.Kind, "DRV");
    EXPECT_EQ(drive.Drive, 3);
    EXPECT_EQ(drive.PathsKey, "DRIVE03");
    EXPECT_EQ(drive.Filter, ResolveFileKind("IMG").Filter);
    EXPECT_EQ(ResolveFileKind("DRV17").PathsKey, "ELSE") << "only drives 1 to 16";
    EXPECT_EQ(ResolveFileKind("DRV").PathsKey, "ELSE");

    // Every kind of the table resolves to itself; keys are unique.
    std::set<std::string_view> keys;
    for (const FileKind& k : kFileKinds) {
        EXPECT_EQ(ResolveFileKind(k.Kind).PathsKey, k.PathsKey);
        EXPECT_TRUE(keys.insert(k.PathsKey).second) << k.PathsKey;
    }
}

// Each row is the kind's description followed by the patterns as Qt reads them; "*.*" is
// every file.
TEST(FileKinds, QtFiltersKeepTheDescriptionsAndSplitThePatterns) {
    EXPECT_EQ(QtNameFilters(ResolveFileKind("LOADFILES").Filter),
              (std::vector<std::string>{
                  "All Memory Files (*.bin;*.hex;*.ihx;*.mx;*.ent;*.com) (*.bin *.hex *.ihx *.mx *.ent *.com)",
                  "Binary File (*.bin) (*.bin)", "i-Hex File (*.hex;*.ihx) (*.hex *.ihx)", "S-rec File (*.mx) (*.mx)",
                  "com File (*.com) (*.com)", "All Files (*.*) (*)"}));
    EXPECT_EQ(QtNameFilters(ResolveFileKind("CASSETTE").Filter),
              (std::vector<std::string>{"Cassette Tape(*.cas) (*.cas)", "All Files (*.*) (*)"}));
    EXPECT_EQ(QtNameFilters("Things|*.a;*.*"), (std::vector<std::string>{"Things (*.a *)"}));
    EXPECT_EQ(QtNameFilters(ResolveFileKind("SAVEFILES").Filter).size(), 10u);
}

// The endings a command demands of a kind's names (the writers' checks, navo-cpmrun's check
// of its outputs before the run) are the patterns of the kind's first type row in the file
// dialog, in order, and its refusal names them.
TEST(FileKinds, TheEndingsACheckDemandsAreThoseTheDialogOffersFirst) {
    const struct {
        const char* Kind;
        FileEndings Endings;
        const char* MustBe;
    } cases[] = {
        {"IOPANELS", KindEndings({"IOPANELS"}), "Must be .IOP or .IOPANEL"},
        {"IOREMAPFILES", KindEndings({"IOREMAPFILES"}), "Must be .IOM or .IOMAP"},
        {"PIO", KindEndings({"PIO"}), "Must be .PIO"},
        {"FMT", KindEndings({"FMT"}), "Must be .FMT"},
        {"CLR", KindEndings({"CLR"}), "Must be .CLR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        // The patterns of the row as the dialog gives them to Qt: "... (*.iop *.iopanel)".
        const std::string row = QtNameFilters(ResolveFileKind(c.Kind).Filter).front();
        const std::size_t open = row.rfind('(');
        std::vector<std::string> offered;
        std::istringstream patterns(row.substr(open + 1, row.size() - open - 2));
        for (std::string p; patterns >> p;) offered.push_back(p);
        std::vector<std::string> demanded;
        for (const std::string_view e : c.Endings.Endings)
            if (!e.empty()) demanded.push_back("*" + std::string(e));
        EXPECT_EQ(demanded, offered) << row;
        EXPECT_EQ(c.Endings.MustBe(), c.MustBe);
    }

    // Several kinds: their endings one after the other, the last one joined with "or".
    constexpr FileEndings crt = KindEndings({"TAB", "KBD", "FKY"});
    EXPECT_EQ(crt.Endings, (std::array<std::string_view, 3>{".tab", ".kbd", ".fky"}));
    EXPECT_EQ(crt.MustBe(), "Must be .TAB, .KBD or .FKY");

    // A name is compared in any case, and only at its end.
    constexpr FileEndings panels = KindEndings({"IOPANELS"});
    for (const char* name : {"a.iop", "A.IOPANEL", "dir.x/b.IoP", ".iop"}) EXPECT_TRUE(panels.Accepts(name)) << name;
    for (const char* name : {"a.iop.bak", "a.io", "iop", "a.iopane", ""}) EXPECT_FALSE(panels.Accepts(name)) << name;
    EXPECT_TRUE(kAnyEnding.Accepts("anything.at_all"));
}

TEST_F(FileNameServiceTest, TitlesFollowModeKindAndCallerTitle) {
    files.GetFileName("", "open", "FMT", "Default");
    files.GetFileName("", "Open", "FMT", "Tape");
    files.GetFileName("", "SAVE", "dad");
    files.GetFileName("", "SaveAs", "IMG");
    files.GetFileName("", "Open", "weird");
    ASSERT_EQ(dialog.Requests.size(), 5u);
    EXPECT_EQ(dialog.Requests[0].Title, "Open Disk Image Format File");
    EXPECT_EQ(dialog.Requests[0].DialogMode, FileDialogRequest::Mode::Open);
    EXPECT_TRUE(dialog.Requests[0].ShowReadOnlyBox);
    EXPECT_EQ(dialog.Requests[1].Title, "Open Tape File");
    EXPECT_EQ(dialog.Requests[2].Title, "Save Data Area Definition File");
    EXPECT_EQ(dialog.Requests[2].DialogMode, FileDialogRequest::Mode::Save);
    EXPECT_FALSE(dialog.Requests[2].ShowReadOnlyBox);
    EXPECT_EQ(dialog.Requests[2].DefaultExt, "dad");
    EXPECT_EQ(dialog.Requests[3].Title, "Save Disk Image File As");
    EXPECT_EQ(dialog.Requests[4].Title, "Open  File");
    EXPECT_EQ(dialog.Requests[4].NameFilters.front(), "File (*.weird) (*.weird)");
}

TEST_F(FileNameServiceTest, RemembersTheFolderPerKind) {
    dialog.Answers = {FileDialogAnswer{"/work/a/x.dad", false}};
    EXPECT_EQ(files.GetFileName("x.dad", "Save", "DAD"), "/work/a/x.dad");
    EXPECT_EQ(dialog.Requests[0].SuggestedName, "x.dad");
    EXPECT_EQ(Paths("DAD"), "/work/a/");
    EXPECT_EQ(files.FileTitle(), "x.dad");

    // Another kind without a folder of its own starts where the user last was.
    dialog.Answers = {FileDialogAnswer{"/work/b/t.tab", false}};
    files.GetFileName("", "Open", "tab");
    EXPECT_EQ(dialog.Requests[1].InitialDir, "/work/a/");
    EXPECT_EQ(Paths("TAB"), "/work/b/");

    // The kind's own folder wins, in any case of its name.
    files.GetFileName("", "Open", "Dad");
    EXPECT_EQ(dialog.Requests[2].InitialDir, "/work/a/");
}

TEST_F(FileNameServiceTest, DrivesKeepAFolderEach) {
    host.WriteSetting("Paths", "DRIVE03", "/disks/c/");
    host.WriteSetting("Paths", "IMG", "/images/");
    dialog.Answers = {FileDialogAnswer{"/disks/new/cpm.img", true}};
    EXPECT_EQ(files.GetFileName("", "Open", "drv03"), "/disks/new/cpm.img");
    EXPECT_EQ(dialog.Requests[0].InitialDir, "/disks/c/");
    EXPECT_EQ(dialog.Requests[0].Title, "Open Disk Image File");
    EXPECT_TRUE(files.ReadOnlyChosen());
    EXPECT_EQ(files.FileTitle(), "cpm.img");
    EXPECT_EQ(Paths("DRIVE03"), "/disks/new/");
    EXPECT_EQ(Paths("IMG"), "/images/");
    EXPECT_EQ(Paths("DRIVE04"), "<missing>");
}

TEST_F(FileNameServiceTest, KindsWithNoFolderYetStartWhereTheLastFileWasChosen) {
    // The system disk mounted from the build's folder: a new disk image, like every kind
    // with no folder of its own yet, starts there; a kind that has one starts in it.
    host.WriteSetting("Paths", "FMT", "/formats/");
    dialog.Answers = {FileDialogAnswer{"/checkout/build/disks/cpm22.dsk", false}};
    files.GetFileName("", "Open", "drv01");
    const std::pair<const char*, const char*> cases[] = {
        {"img", "/checkout/build/disks/"}, {"tab", "/checkout/build/disks/"}, {"xyz", "/checkout/build/disks/"},
        {"drv02", "/checkout/build/disks/"}, {"fmt", "/formats/"}};
    for (const auto& [kind, folder] : cases) {
        files.GetFileName("", "SaveAs", kind);  // cancelled: nothing remembered
        EXPECT_EQ(dialog.Requests.back().InitialDir, folder) << kind;
    }
    // A new image made elsewhere gives the kind its own folder, whatever is mounted later.
    dialog.Answers = {FileDialogAnswer{"/images/blank.dsk", false}, FileDialogAnswer{"/other/b.dsk", false}};
    files.GetFileName("", "SaveAs", "img");
    files.GetFileName("", "Open", "drv01");
    files.GetFileName("", "SaveAs", "img");
    EXPECT_EQ(dialog.Requests.back().InitialDir, "/images/");
}

TEST_F(FileNameServiceTest, CancelRemembersNothing) {
    host.WriteSetting("Paths", "BIN", "/old/");
    EXPECT_EQ(files.GetFileName("", "Open", "BIN"), "");
    EXPECT_EQ(Paths("BIN"), "/old/");
    EXPECT_EQ(files.FileTitle(), "");
    // The general folder is still the process's folder.
    EXPECT_FALSE(files.CurrentFolder().empty());
    EXPECT_EQ(files.CurrentFolder().back(), '/');
}

TEST_F(FileNameServiceTest, UnknownKindsAndNoDialogUseElse) {
    dialog.Answers = {FileDialogAnswer{"/tmp/q/a.xyz", false}};
    files.GetFileName("", "Open", "xyz");
    EXPECT_EQ(Paths("ELSE"), "/tmp/q/");
    // A mode that is none of the three shows nothing and takes the suggested name.
    EXPECT_EQ(files.GetFileName("/srv/f.com", "peek", "COM"), "/srv/f.com");
    EXPECT_EQ(dialog.Requests.size(), 1u);
    EXPECT_EQ(Paths("COM"), "/srv/");
}

}  // namespace
}  // namespace navo
