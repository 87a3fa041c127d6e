/*
 * Expands the inputs into one flat list of presets, each with its source, the folder its output
 * goes under and its group. GatherPresets hands the inputs in order to one Gatherer, which walks
 * folders, reads archives' member lists, or takes a file as it is. The three branches append to
 * the same list, and Take moves it out at the end, so it must be the last call.
 */
#include "cli/preset_inputs.h"

#include "engine/text/path.h"
#include "engine/text/text.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "presets/archive_reader.h"
#include "presets/preset_files.h"

#include <algorithm>
#include <set>

namespace morvane::cli {
namespace {

constexpr std::string_view kPresetExtension = ".lrtemplate";
constexpr std::string_view kUserPresets = "User Presets";

// Filters what folders and archives hold, in any mix of ASCII case. A file named directly as an
// input is not put to this test.
bool IsPresetName(std::string_view name) {
    return LowerAscii(ExtOf(name, NativePathStyle(), FileNameCodePage())) == kPresetExtension;
}

// The group of the presets directly in `folder`: the folder's own name.
std::string GroupOf(const std::string& folder) {
    std::string full = FullPathOf(folder);
    // Input passes the folder part with its separator still on, as in "Film/Warm/", which would
    // leave no name to find. A lone "/" is kept.
    while (full.size() > 1 && (full.back() == '/' || full.back() == '\\')) {
        full.pop_back();
    }
    const std::string name = FileNameOf(full, NativePathStyle(), FileNameCodePage());
    return name.empty() || name == "Develop Presets" ? std::string(kUserPresets) : name;
}

// Keeps a reference to the options, so they must outlive it.
class Gatherer {
public:
    explicit Gatherer(const GatherOptions& options) : options_(options) {}

    void Input(const std::string& input) {
        // Asked first, so a folder whose name ends like an archive's is walked as a folder.
        if (FolderExists(input)) {
            Folder(input, "", GroupOf(input));
        } else if (!ArchiveExtensionOf(input).empty()) {
            Archive(input);
        } else {
            const std::string name = FileNameOf(input, NativePathStyle(), FileNameCodePage());
            // A preset named without a folder stands in the current folder, which Lightroom's
            // own root would be: its group is Lightroom's default.
            const std::string group = name.size() == input.size()
                                          ? std::string(kUserPresets)
                                          : GroupOf(input.substr(0, input.size() - name.size()));
            // The relative folder stays empty, so the output gets no subfolder. The last field is
            // true here alone; presets found in folders and archives set it to false.
            presets_.push_back({input, input, {}, {}, {}, group, name, true});
        }
    }

    std::vector<PresetInput> Take() { return std::move(presets_); }

private:
    void Folder(const std::string& folder, const std::string& relative, const std::string& group) {
        // A folder reached again through a link is not walked twice: no loop runs forever.
        const auto identity = IdentityOfFile(folder);
        if (identity && !walked_.insert(*identity).second) {
            return;
        }
        // Subfolders are kept until the listing is done, so a folder's own presets come before
        // those of its subfolders.
        std::vector<std::string> subfolders;
        ForEachFolderEntry(folder, [&](std::string_view name, bool isFolder) {
            if (name == "." || name == "..") {
                return;
            }
            if (isFolder) {
                subfolders.emplace_back(name);
            } else if (IsPresetName(name)) {
                presets_.push_back({JoinPath(folder, name),
                                    JoinPath(folder, name),
                                    {},
                                    {},
                                    relative,
                                    group,
                                    std::string(name),
                                    false});
            }
        });
        if (!options_.recursive) {
            return;
        }
        // The relative path grows with each level while the group is the innermost folder's name
        // alone: for "Soft" inside "Warm", the path joins both and the group is "Soft".
        for (const auto& name : subfolders) {
            Folder(JoinPath(folder, name), relative.empty() ? name : JoinPath(relative, name),
                   name == "Develop Presets" ? std::string(kUserPresets) : name);
        }
    }

    void Archive(const std::string& archive) {
        // The outputs go under a folder named after the archive, less its extension.
        std::string stem = FileNameOf(archive, NativePathStyle(), FileNameCodePage());
        // Cuts as many characters as the extension has, so "Film-Pack.zip" becomes "Film-Pack".
        // Input comes here only when the extension is not empty.
        stem.resize(stem.size() - ArchiveExtensionOf(stem).size());
        ArchiveReader reader(archive, options_.archiveCodePage);
        while (const auto member = reader.NextFile()) {
            const auto slash = member->rfind('/');
            const std::string name =
                slash == std::string::npos ? *member : member->substr(slash + 1);
            if (!IsPresetName(name)) {
                continue;
            }
            const std::string inside = slash == std::string::npos ? "" : member->substr(0, slash);
            std::string relative = stem;
            // For the stem "Pack" and the path "Film/../Warm", the parts kept are "Film" and
            // "Warm", both under "Pack". Empty parts, from a doubled or leading slash, are dropped
            // as well.
            for (std::size_t start = 0; start < inside.size();) {
                auto end = inside.find('/', start);
                end = end == std::string::npos ? inside.size() : end;
                // "." and ".." lead nowhere: nothing lands outside the archive's folder.
                const std::string part = inside.substr(start, end - start);
                if (!part.empty() && part != "." && part != "..") {
                    relative = JoinPath(relative, part);
                }
                start = end + 1;
            }
            const auto lastFolder = inside.rfind('/');
            // A preset at the archive's top is grouped under the stem; one in "Film/Warm" is
            // grouped under "Warm".
            std::string group = inside.empty()                    ? stem
                                : lastFolder == std::string::npos ? inside
                                                                  : inside.substr(lastFolder + 1);
            if (group == "Develop Presets") {
                group = kUserPresets;
            }
            // The second path, filled for presets on disk, stays empty here; the archive and its
            // member name take its place.
            presets_.push_back(
                {archive + "/" + *member, {}, archive, *member, relative, group, name, false});
        }
    }

    const GatherOptions& options_;
    std::vector<PresetInput> presets_;
    // Shared by all inputs of one gathering: a folder given twice, or given again after its parent
    // was walked recursively, adds its presets once. Files and archives are not recorded, so
    // naming one twice lists it twice.
    std::set<FileIdentity> walked_;
};

} // namespace

std::vector<PresetInput> GatherPresets(const std::vector<std::string>& inputs,
                                       const GatherOptions& options) {
    Gatherer gatherer(options);
    for (const auto& input : inputs) {
        gatherer.Input(input);
    }
    return gatherer.Take();
}

// Walks the whole tree and counts the presets with a relative folder, which the folder's own
// presets lack: with two directly inside and three in "Warm", the result is 3.
std::size_t PresetsInSubfolders(const std::string& folder, const CodePage& codePage) {
    const std::vector<PresetInput> tree = GatherPresets({folder}, {codePage, true});
    return static_cast<std::size_t>(std::count_if(tree.begin(), tree.end(), [](const auto& preset) {
        return !preset.relativeFolder.empty();
    }));
}

} // namespace morvane::cli
