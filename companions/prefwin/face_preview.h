// A small picture of the clock's window in the chosen colours, redrawn as they change.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <QWidget>

class FacePreview : public QWidget {
public:
    explicit FacePreview(QWidget* parent = nullptr);
    // A colour of section "Colors" by its key, in the file's layout (red in the low byte).
    void SetColour(const std::string& key, std::uint32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor Colour(const std::string& key) const;
    std::map<std::string, std::uint32_t> colours_;
};

// The file's colour layout to and from Qt's.
QColor FileColour(std::uint32_t colour);
std::uint32_t FileColour(const QColor& colour);
