#include "presets/preset_packs.h"

#include "engine/text/path.h"
#include "engine/text/text.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "presets/archive_reader.h"
#include "presets/preset_files.h"
#include "presets/preset_group.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>

namespace morvane {
namespace {

bool IsPresetName(std::string_view name, std::string_view extension) {
    return LowerAscii(ExtOf(name, NativePathStyle(), FileNameCodePage())) == extension;
}

// The archive's name less its extension made a folder name that stays inside the destination:
// without the dots and blanks a name cannot begin or end with ("..", "." and "" become empty:
// the presets go straight into the destination).
std::string SafeFolderName(std::string_view stem) {
    const auto isEdge = [](char c) { return c == '.' || c == ' '; };
    while (!stem.empty() && isEdge(stem.front())) {
        stem.remove_prefix(1);
    }
    while (!stem.empty() && isEdge(stem.back())) {
        stem.remove_suffix(1);
    }
    return std::string(stem);
}

// Whether the name `a` comes before `b` as Windows lists a folder: by name, letters' case
// aside; names equal but for case by their bytes, so that the order is the same every time.
// Compared byte by byte, as the names' lower-case forms compare, without making them: a sort
// of a large folder compares each name many times.
bool ListedBefore(const std::string& a, const std::string& b) {
    const auto lower = [](char byte) {
        return static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return lower(a[i]) < lower(b[i]);
        }
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// What a folder holds directly: the names of its presets and of its subfolders.
struct FolderListing {
    std::vector<std::string> presets;
    std::vector<std::string> subfolders;
};

// Lists `folder`: its presets (by `extension`) and subfolders, in name order or the file
// system's. Throws FileError when it cannot be read. The one listing of a folder, for a run's
// gathering and for the window's list alike.
FolderListing ListFolder(const std::string& folder, std::string_view extension, bool inNameOrder) {
    FolderListing listing;
    ForEachFolderEntry(folder, [&](std::string_view name, bool isFolder) {
        if (name == "." || name == "..") {
            return;
        }
        if (isFolder) {
            listing.subfolders.emplace_back(name);
        } else if (IsPresetName(name, extension)) {
            listing.presets.emplace_back(name);
        }
    });
    if (inNameOrder) {
        std::sort(listing.presets.begin(), listing.presets.end(), ListedBefore);
        std::sort(listing.subfolders.begin(), listing.subfolders.end(), ListedBefore);
    }
    return listing;
}

class Gatherer {
public:
    explicit Gatherer(const GatherOptions& options) : options_(options) {}

    void Input(const std::string& input) {
        try {
            Gather(input);
        } catch (const FileError& error) {
            gathered_.failures.push_back(error.Detail());
        }
    }

    GatheredPresets Take() { return std::move(gathered_); }

private:
    void Gather(const std::string& input) {
        if (FolderExists(input)) {
            Folder(input, "", GroupOfFolder(input));
        } else if (!ArchiveExtensionOf(input).empty()) {
            Archive(input);
        } else {
            const std::string name = FileNameOf(input, NativePathStyle(), FileNameCodePage());
            // A preset named without a folder stands in the current folder, which Lightroom's
            // own root would be: its group is Lightroom's default.
            const std::string group =
                name.size() == input.size()
                    ? std::string(kUserPresets)
                    : GroupOfFolder(input.substr(0, input.size() - name.size()));
            gathered_.presets.push_back({input, input, {}, {}, {}, group, name, true});
        }
    }

    void Folder(const std::string& folder, const std::string& relative, const std::string& group) {
        // A folder reached again through a link is not walked twice: no loop runs forever.
        const auto identity = IdentityOfFile(folder);
        if (identity && !walked_.insert(*identity).second) {
            return;
        }
        FolderListing listing = ListFolder(folder, options_.presetExtension, options_.inNameOrder);
        gathered_.presets.reserve(gathered_.presets.size() + listing.presets.size());
        for (std::string& name : listing.presets) {
            const std::string path = JoinPath(folder, name);
            gathered_.presets.push_back(
                {path, path, {}, {}, relative, group, std::move(name), false});
        }
        if (!options_.recursive) {
            return;
        }
        // A subfolder that cannot be read is a failure of its own; its siblings are walked.
        for (const auto& name : listing.subfolders) {
            try {
                Folder(JoinPath(folder, name), relative.empty() ? name : JoinPath(relative, name),
                       GroupOfFolderNamed(name));
            } catch (const FileError& error) {
                gathered_.failures.push_back(error.Detail());
            }
        }
    }

    void Archive(const std::string& archive) {
        // The outputs go under a folder named after the archive, less its extension, unless
        // every member already sits in one folder at the archive's top: then under that one,
        // as the archive tools people know unpack it, never "HDR/HDR/".
        std::string stem = FileNameOf(archive, NativePathStyle(), FileNameCodePage());
        stem = SafeFolderName(stem.substr(0, stem.size() - ArchiveExtensionOf(stem).size()));
        ArchiveReader reader(archive, options_.archiveCodePage);
        // Folders are parted by "/" in an archive; where the system parts them by "\" too, so
        // is a member's name, lest a "..\" in it lead out of the destination.
        const std::string_view delimiters = NativePathStyle() == PathStyle::Windows ? "/\\" : "/";
        std::vector<ArchivePreset> presets;
        std::optional<std::string> onlyTopFolder;
        bool oneTopFolder = true;
        for (;;) {
            std::optional<std::string> member;
            try {
                member = reader.NextFile();
            } catch (const UnreadableMemberName& error) {
                gathered_.failures.push_back(error.Detail());
                continue;
            } catch (const FileError& error) {
                // A damaged archive: the members read so far are kept.
                gathered_.failures.push_back(error.Detail());
                break;
            }
            if (!member) {
                break;
            }
            const std::vector<std::string> parts = SafeParts(*member, delimiters);
            // The folder at the archive's top that holds this member, if any.
            const std::string top = parts.size() > 1 ? parts.front() : std::string();
            oneTopFolder =
                oneTopFolder && !top.empty() && (!onlyTopFolder || *onlyTopFolder == top);
            onlyTopFolder = top;
            const std::string name = parts.empty() ? std::string() : parts.back();
            if (IsPresetName(name, options_.presetExtension)) {
                presets.push_back({*member, parts});
            }
        }
        for (const ArchivePreset& preset : presets) {
            // The member's folders, less its own name; the archive's folder first unless one
            // folder holds everything.
            std::string relative = oneTopFolder ? std::string() : stem;
            std::string group = stem;
            for (std::size_t i = 0; i + 1 < preset.parts.size(); ++i) {
                relative = relative.empty() ? preset.parts[i] : JoinPath(relative, preset.parts[i]);
                group = preset.parts[i];
            }
            gathered_.presets.push_back({archive + "/" + preset.member,
                                         {},
                                         archive,
                                         preset.member,
                                         relative,
                                         GroupOfFolderNamed(group),
                                         preset.parts.back(),
                                         false});
        }
    }

    // A preset member of an archive: its path there, and the parts of that path that lead
    // somewhere (neither "" nor "." nor "..": nothing lands outside the archive's folder).
    struct ArchivePreset {
        std::string member;
        std::vector<std::string> parts;
    };

    static std::vector<std::string> SafeParts(std::string_view path, std::string_view delimiters) {
        std::vector<std::string> parts;
        for (std::size_t start = 0; start <= path.size();) {
            auto end = path.find_first_of(delimiters, start);
            end = end == std::string_view::npos ? path.size() : end;
            const std::string_view part = path.substr(start, end - start);
            if (!part.empty() && part != "." && part != "..") {
                parts.emplace_back(part);
            }
            start = end + 1;
        }
        return parts;
    }

    const GatherOptions& options_;
    GatheredPresets gathered_;
    std::set<FileIdentity> walked_;
};

} // namespace

GatheredPresets GatherPresets(const std::vector<std::string>& inputs,
                              const GatherOptions& options) {
    Gatherer gatherer(options);
    for (const auto& input : inputs) {
        gatherer.Input(input);
    }
    return gatherer.Take();
}

std::vector<std::string> ListPresetNames(const std::string& folder) {
    if (!FolderExists(folder)) {
        return {};
    }
    try {
        return ListFolder(folder, GatherOptions{CodePage::SingleByte()}.presetExtension, false)
            .presets;
    } catch (const FileError&) {
        // The window lists an unreadable folder as an empty one, without a word.
        return {};
    }
}

PresetsBelow PresetsInSubfoldersWithin(const std::string& folder, std::size_t folderLimit) {
    PresetsBelow below;
    std::set<FileIdentity> walked;
    std::deque<std::string> waiting;
    const auto walk = [&](const std::string& path, bool counted) {
        const auto identity = IdentityOfFile(path);
        if (identity && !walked.insert(*identity).second) {
            return;
        }
        try {
            const FolderListing listing =
                ListFolder(path, GatherOptions{CodePage::SingleByte()}.presetExtension, false);
            below.count += counted ? listing.presets.size() : 0;
            for (const auto& name : listing.subfolders) {
                waiting.push_back(JoinPath(path, name));
            }
        } catch (const FileError&) {
            // Passed over: the hint counts what it can read.
        }
    };
    if (!FolderExists(folder)) {
        return below;
    }
    walk(folder, false);
    for (std::size_t listed = 0; !waiting.empty(); ++listed) {
        if (listed == folderLimit) {
            below.complete = false;
            break;
        }
        const std::string next = std::move(waiting.front());
        waiting.pop_front();
        walk(next, true);
    }
    return below;
}

std::size_t PresetsInSubfolders(const std::string& folder, const CodePage& codePage,
                                std::string_view presetExtension) {
    const std::vector<PresetInput> tree =
        GatherPresets({folder}, {codePage, true, presetExtension}).presets;
    return static_cast<std::size_t>(std::count_if(tree.begin(), tree.end(), [](const auto& preset) {
        return !preset.relativeFolder.empty();
    }));
}

} // namespace morvane
