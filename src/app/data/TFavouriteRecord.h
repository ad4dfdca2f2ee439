#pragma once
// One favourite film as the favourites file keeps it (CP949 texts; null:
// absent).

struct TFavouriteRecord {
  char* MovieIdx;
  char* GroupTitle;
  char* Info;
  char* Synopsis;
  char* DirectorName;
  char* HeroName;
  char* AverageSpoint;
  char* NowTicketRank;
  char* NowViewerRank;
};
