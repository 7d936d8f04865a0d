/*
 * Holds the shared settings, locates files beside the configuration file, and derives each wall's
 * matrix and half sizes from three corners.
 */
#include "instance/settings.h"

namespace korvala {

ConfigSettings settings;

std::string PathBesideConfig(std::string_view fileName) {
    // Without a separator, npos + 1 wraps to 0 and the file name stands alone.
    return settings.configPath.substr(0, settings.configPath.find_last_of("\\/") + 1).append(fileName);
}

bool SetupWall(WallFrame& frame, const Wall& wall) {
    const Vec3 bottomEdge = VecSub(wall.bottom_right, wall.bottom_left);
    const Vec3 leftEdge = VecSub(wall.top_left, wall.bottom_left);
    Vec3 normal = VecCross(bottomEdge, leftEdge);
    if (!NormalizeVector(normal)) return false;

    // These corners lie diagonally opposite, so their midpoint is the centre, which the
    // translation below moves to the origin.
    const Vec3 centre = VecScale(VecAdd(wall.bottom_right, wall.top_left), 0.5);
    const Vec3 rows[] = {VecNormalize(bottomEdge), VecNormalize(leftEdge), normal};
    frame.matrix = kIdentity;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) frame.matrix[4 * column + row] = rows[row][column];
        frame.matrix[12 + row] = static_cast<float>(-VecDot(rows[row], centre));
    }
    frame.halfWidth = static_cast<float>(VecLength(bottomEdge) / 2);
    frame.halfHeight = static_cast<float>(VecLength(leftEdge) / 2);
    return true;
}

}  // namespace korvala
