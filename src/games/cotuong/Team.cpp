/*
 * Keeps one side's pieces in a list, tied to the CCBoard it was made with. addPiece puts a piece
 * on the board and fades it in, while addPieceAudibly only records it. removePiece only drops the
 * record, while removePieceAudibly also takes the piece off the board. unitAt finds a piece by its
 * square. Team ids come from one atomic counter shared by all teams, starting at 1.
 */
#include "games/cotuong/Team.h"

#include "games/cotuong/CCBoard.h"
#include "games/cotuong/ChessMan.h"

#include <algorithm>
#include <atomic>

namespace kavo {

namespace {
std::atomic<int> nextTeamId{1}; // not watched: a counter that only names teams
} // namespace

Team::Team(CCBoard* board, std::string name) : board_(board), name_(std::move(name)), id_(nextTeamId++) {}

std::shared_ptr<Team> Team::make(CCBoard* board, std::string name) {
    return std::make_shared<Team>(board, std::move(name));
}

// The piece is made transparent before the board gets it, so it fades in over 0.3 s. With a null
// board it is still animated and recorded.
void Team::addPiece(const std::shared_ptr<Piece>& piece) {
    if (!piece) return;
    piece->setAlpha(0);
    if (board_) board_->addPiece(piece);
    platform::ui::View::animate(0.3, [piece] { piece->setAlpha(1); });
    pieces_.push_back(piece);
}

void Team::addPieceAudibly(const std::shared_ptr<Piece>& piece) {
    if (piece) pieces_.push_back(piece);
}

void Team::removePiece(const Piece* piece) {
    // Drops every entry holding this pointer and leaves the board untouched.
    std::erase_if(pieces_, [piece](const auto& p) { return p.get() == piece; });
}

void Team::removePieceAudibly(const Piece* piece) {
    auto it = std::find_if(pieces_.begin(), pieces_.end(), [piece](const auto& p) { return p.get() == piece; });
    if (it == pieces_.end()) return;
    // The copy keeps the piece alive while removeFromBoard runs, even though the list's reference
    // is erased next.
    auto keep = *it;
    keep->removeFromBoard();
    pieces_.erase(it);
}

// Gives back the first piece in list order on square (x, y), or null when no piece stands there.
std::shared_ptr<Piece> Team::unitAt(int x, int y) const {
    for (const auto& piece : pieces_)
        if (piece->x() == x && piece->y() == y) return piece;
    return nullptr;
}

} // namespace kavo
