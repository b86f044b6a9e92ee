/*
 * Collects encoded files in memory and puts them on disk in one pass. The add methods encode where
 * needed and hand the bytes to put(), which sorts them by path into the folder map or the archive
 * map; pictures are also kept unencoded for previews. write() then saves the plain files, the
 * archive and the previews, in that order, and stops at the first failure.
 */
#include "tools/gui_content/content_set.h"

#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_output.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/wav_writer.h"
#include "tools/writers/zip_writer.h"

#include <cairo.h>
#include <cstdio>

namespace qn::gui {

// Call this before adding anything: the prefix is looked at when a file is added, and entries
// already stored are not moved.
void ContentSet::setArchive(const std::string& archivePath, const std::string& entryPrefix) {
    archivePath_ = archivePath;
    entryPrefix_ = entryPrefix;
}

void ContentSet::put(const std::string& path, std::vector<uint8_t> bytes) {
    // rfind with position 0 is a starts-with test. With the prefix "GUI/manual.zip/",
    // "GUI/manual.zip/manual/a.bmp" becomes the entry "manual/a.bmp". Adding the same path again
    // replaces the earlier bytes.
    if (!entryPrefix_.empty() && path.rfind(entryPrefix_, 0) == 0)
        archive_[path.substr(entryPrefix_.size())] = std::move(bytes);
    else
        files_[path] = std::move(bytes);
}

void ContentSet::addBmp(const std::string& path, const RasterImage& image) {
    put(path, writers::encodeBmp(image));
    // Previews keep the full path, so pictures routed into the archive get one too.
    previews_[path] = image;
}

void ContentSet::addJpeg(const std::string& path, const RasterImage& image, int quality) {
    put(path, writers::encodeJpeg(image, quality));
    previews_[path] = image;
}

void ContentSet::addGif(const std::string& path, std::vector<uint8_t> bytes,
                        const RasterImage& preview) {
    put(path, std::move(bytes));
    previews_[path] = preview;
}

void ContentSet::addWav(const std::string& path, const std::vector<int16_t>& samples) {
    put(path, writers::encodeWav(samples, 1, 22050));
}

void ContentSet::addFile(const std::string& path, std::vector<uint8_t> bytes) {
    put(path, std::move(bytes));
}

void ContentSet::addArchiveEntry(const std::string& name, std::vector<uint8_t> bytes) {
    archive_[name] = std::move(bytes);
}

namespace {

bool writePreview(const std::string& path, const RasterImage& image) {
    // Small pictures are shown doubled so their pixels can be judged.
    const int scale = image.width <= 320 && image.height <= 520 ? 2 : 1;
    // A 240 x 320 page becomes 480 x 640; the integer division below repeats each source pixel in
    // a 2 x 2 block.
    const int w = image.width * scale, h = image.height * scale;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) =
                image.at(x / scale, y / scale);
    // Cairo has to be told that the pixels were changed behind its back before it reads them
    // again.
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

} // namespace

bool ContentSet::write(const std::string& root, const std::string& previewDir) const {
    for (const auto& [path, bytes] : files_)
        if (!writers::writeFileIfChanged(root + "/" + path, bytes))
            return false;
    if (!archivePath_.empty()) {
        // Entries go in name order (the map's order), so the archive bytes never vary.
        std::vector<writers::ZipEntry> entries;
        for (const auto& [name, bytes] : archive_)
            entries.push_back({name, bytes});
        const std::string target = root + "/" + archivePath_;
        // The zip is built beside its target and read back, so the real archive is replaced only
        // when its bytes differ.
        const std::string scratch = target + ".partial";
        writers::makeFolders(root);
        if (!writers::writeZip(scratch, entries))
            return false;
        std::vector<uint8_t> bytes = writers::readFile(scratch);
        std::remove(scratch.c_str());
        if (!writers::writeFileIfChanged(target, bytes))
            return false;
    }
    if (!previewDir.empty()) {
        writers::makeFolders(previewDir);
        for (const auto& [path, image] : previews_) {
            // The extension stays in the name, so "GUI/cover.jpg" is previewed as
            // "GUI_cover.jpg.png" and cannot collide with a BMP of the same stem.
            std::string flat = path;
            for (char& c : flat)
                if (c == '/' || c == '\\')
                    c = '_';
            if (!writePreview(previewDir + "/" + flat + ".png", image))
                return false;
        }
    }
    return true;
}

} // namespace qn::gui
