// tools/gui_content/content_set.h - tools-internal (gui_content)
#pragma once

#include "tools/writers/raster_image.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qn::gui {

using writers::RasterImage;

// Everything one generator run produces, by path relative to the resources folder
// ("GUI/cover.jpg"), plus the entries of the manual archive ("manual/index.properties").
// Nothing touches the disk until write(), which leaves unchanged files alone.
class ContentSet {
public:
    // A label drawn into a picture: its text, the bold face's pixel size it was drawn at, and
    // the width it has to stay within (inside the picture's rim, beside its icon).
    struct DrawnLabel {
        std::string text;
        double px;
        double room;
    };
    void addBmp(const std::string& path, const RasterImage& image);
    void addJpeg(const std::string& path, const RasterImage& image, int quality = 88);
    void addGif(const std::string& path, std::vector<uint8_t> bytes, const RasterImage& preview);
    void addWav(const std::string& path, const std::vector<int16_t>& samples);
    void addFile(const std::string& path, std::vector<uint8_t> bytes);

    // Files listed here go into the archive instead of the folder.
    void addArchiveEntry(const std::string& name, std::vector<uint8_t> bytes);
    // Routes pictures added under the archive prefix into the archive.
    void setArchive(const std::string& archivePath, const std::string& entryPrefix);

    // Notes the label drawn into the picture at path (each state of a widget shares it).
    void noteLabel(const std::string& path, const DrawnLabel& label) { labels_[path] = label; }
    const std::map<std::string, DrawnLabel>& labels() const { return labels_; }

    const std::map<std::string, std::vector<uint8_t>>& files() const { return files_; }
    const std::map<std::string, std::vector<uint8_t>>& archiveEntries() const { return archive_; }

    // Writes every file under root and the archive; PNG previews of the pictures go to
    // previewDir when it is not empty. Returns false on the first write error.
    bool write(const std::string& root, const std::string& previewDir) const;

private:
    void put(const std::string& path, std::vector<uint8_t> bytes);

    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, std::vector<uint8_t>> archive_;
    std::map<std::string, RasterImage> previews_;
    std::map<std::string, DrawnLabel> labels_;
    std::string archivePath_;
    std::string entryPrefix_;
};

} // namespace qn::gui
