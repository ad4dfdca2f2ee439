"""The stand-in's own catalogue: areas, theaters with their screens, films,
show times for the coming days (relative to the day asked for), the seats
already sold by the fixture and the prices. Everything here is fixture data
made up for this project."""

import datetime
import zlib

DAYS_AHEAD = 7          # shows from today to today + 6
FIXTURE_TAKEN_PERCENT = 22

RATINGS = {
    # schedule code: (name, grade code of the movie-information service)
    "01": ("청소년 관람불가", "232"),
    "02": ("15세 관람가", "231"),
    "03": ("12세 관람가", "230"),
    "04": ("전체 관람가", "233"),
}

AREAS = [
    ("01", "서울"),
    ("02", "경기"),
    ("03", "인천"),
    ("04", "부산"),
    ("05", "대구"),
]


class Screen:
    def __init__(self, number, rows, columns, aisles):
        self.number = number
        self.rows = rows
        self.columns = columns
        self.aisles = frozenset(aisles)   # 1-based column positions without seats

    def seat_codes(self):
        """(row, column, code or None) for every cell, row by row."""
        for r in range(1, self.rows + 1):
            for c in range(1, self.columns + 1):
                if c in self.aisles:
                    yield r, c, None
                else:
                    yield r, c, "%s%02d" % (chr(ord("A") + r - 1), c)

    def seat_set(self):
        return {code for _, _, code in self.seat_codes() if code}

    @property
    def seat_total(self):
        return self.rows * (self.columns - len(self.aisles))


def _screens(*specs):
    return [Screen(i + 1, r, c, a) for i, (r, c, a) in enumerate(specs)]


_LARGE = (12, 18, (5, 14))
_MEDIUM = (10, 14, (4, 11))
_SMALL = (8, 10, (3, 8))

THEATERS = [
    # code, name, area, screens
    ("1001", "큐브시네마 강남", "01", _screens(_LARGE, _MEDIUM, _MEDIUM, _SMALL)),
    ("1002", "큐브시네마 홍대입구", "01", _screens(_MEDIUM, _MEDIUM, _SMALL)),
    ("1003", "큐브시네마 영등포", "01", _screens(_LARGE, _MEDIUM, _SMALL)),
    ("2001", "큐브시네마 수원", "02", _screens(_MEDIUM, _SMALL, _SMALL)),
    ("2002", "큐브시네마 일산", "02", _screens(_LARGE, _MEDIUM)),
    ("3001", "큐브시네마 부평", "03", _screens(_MEDIUM, _SMALL)),
    ("4001", "큐브시네마 서면", "04", _screens(_LARGE, _MEDIUM, _SMALL)),
    ("4002", "큐브시네마 해운대", "04", _screens(_MEDIUM, _SMALL)),
    ("5001", "큐브시네마 동성로", "05", _screens(_MEDIUM, _MEDIUM, _SMALL)),
]

THEATER_BY_CODE = {t[0]: t for t in THEATERS}


class Film:
    def __init__(self, idx, codes, title, rating, genres, minutes, open_offset,
                 year, nation, director, heroes, synopsis, spoint, ticket_rank,
                 viewer_rank, indie, colours, motif):
        self.idx = idx                  # MovieIdx of the movie-information service
        self.codes = codes              # [(reservation code, title suffix)]
        self.title = title
        self.rating = rating            # schedule rating code "01".."04"
        self.genres = genres
        self.minutes = minutes
        self.open_offset = open_offset  # opening day relative to today
        self.year = year
        self.nation = nation
        self.director = director
        self.heroes = heroes
        self.synopsis = synopsis
        self.spoint = spoint
        self.ticket_rank = ticket_rank
        self.viewer_rank = viewer_rank
        self.indie = indie
        self.colours = colours          # poster palette, background first
        self.motif = motif
        self.poster_template = None     # made-up films: the poster art they share

    @property
    def grade(self):
        return RATINGS[self.rating][1]

    @property
    def running(self):
        return self.open_offset <= 0

    def open_date(self, today):
        return (today + datetime.timedelta(days=self.open_offset)).strftime("%Y%m%d")


FILMS = [
    Film("30101", [("010101", "")], "바람의 정원", "02", ["723"], 118, -20, "2026", "한국",
         ["한지수"], ["박서연", "이도현", "최민기"],
         "시골 마을의 오래된 정원을 물려받은 서연은 정원을 팔기로 마음먹는다. "
         "&lt;br /&gt;&amp;nbsp;그러나 정원을 돌보던 노인의 편지를 읽으며 잊었던 가족의 기억을 되찾아 간다.",
         "8.75", 1, 2, 0, [(32, 64, 40), (120, 190, 90), (240, 220, 120), (250, 250, 240)], "circles"),
    Film("30102", [("010201", "")], "한밤의 질주", "01", ["224", "222"], 124, -13, "2026", "한국",
         ["오태준"], ["강하늘", "윤세라"],
         "도시의 밤을 가르는 배달 기사 준호는 우연히 범죄 조직의 장부를 손에 넣는다. "
         "&lt;br /&gt;쫓기는 하룻밤이 시작된다.",
         "7.92", 2, 1, 0, [(16, 16, 24), (220, 40, 40), (250, 160, 40), (240, 240, 240)], "stripes"),
    Film("30103", [("010301", ""), ("010302", " (3D)")], "별빛 항해", "03", ["721", "728"], 136, -27,
         "2026", "미국", ["에밀리 스톤"], ["제임스 리", "사라 박", "마크 첸"],
         "고장 난 우주선에 남겨진 세 명의 승무원은 지구로 돌아갈 길을 찾아 낯선 별들 사이를 항해한다.",
         "9.10", 3, 3, 0, [(10, 14, 48), (70, 90, 220), (250, 240, 160), (200, 220, 255)], "stars"),
    Film("30104", [("010401", "")], "고양이 탐정 나비", "04", ["727", "226"], 92, -6, "2026", "한국",
         ["정유나"], ["나비", "김보람"],
         "동네에서 사라진 물건들을 찾아 나선 고양이 나비와 친구들의 유쾌한 모험.",
         "8.31", 4, 4, 1, [(250, 236, 210), (240, 140, 60), (90, 60, 40), (60, 160, 200)], "circles"),
    Film("30105", [("010501", "")], "마지막 편지", "02", ["220", "1228"], 112, -34, "2025", "한국",
         ["서민호"], ["한예린", "조현우"],
         "십 년 전 보내지 못한 편지가 주인을 찾아온 날, 두 사람의 시간이 다시 흐르기 시작한다.",
         "8.02", 5, 6, 0, [(60, 24, 40), (230, 120, 150), (250, 210, 220), (255, 255, 255)], "bands"),
    Film("30106", [("010601", "")], "검은 숲의 비밀", "02", ["219", "725"], 109, -9, "2026", "영국",
         ["토머스 그린"], ["앨리스 문", "데이비드 한"],
         "안개 낀 숲 속 마을에서 연이어 사람들이 사라진다. &lt;b&gt;진실&lt;/b&gt;은 숲이 알고 있다.",
         "7.48", 6, 5, 0, [(8, 24, 16), (40, 90, 60), (150, 170, 140), (230, 230, 200)], "triangles"),
    Film("30107", [("010701", "")], "웃음 배달부", "03", ["732"], 101, -15, "2026", "한국",
         ["이광수"], ["문지호", "배수진", "홍길동"],
         "웃음을 잃은 마을에 나타난 엉뚱한 집배원과 그가 배달하는 수상한 소포들.",
         "7.66", 7, 7, 1, [(255, 220, 60), (230, 80, 40), (40, 40, 40), (255, 255, 255)], "stripes"),
    Film("30108", [("010801", "")], "강철 심장", "03", ["224", "721"], 131, -2, "2026", "미국",
         ["로버트 킴"], ["크리스 정", "나탈리 오"],
         "기계 심장을 가진 전직 군인이 도시를 위협하는 로봇 군단에 맞선다.",
         "8.48", 8, 8, 0, [(30, 30, 36), (160, 170, 180), (230, 60, 30), (250, 250, 250)], "triangles"),
    Film("30201", [("020101", "")], "푸른 등대", "04", ["723", "226"], 105, 9, "2027", "한국",
         ["윤하진"], ["고은별", "장태산"],
         "외딴 섬의 등대지기 가족에게 찾아온 특별한 여름.",
         "0.0", 0, 0, 0, [(200, 230, 250), (30, 90, 170), (250, 250, 250), (240, 80, 60)], "bands"),
    Film("30202", [("020201", "")], "용의 계곡", "03", ["227", "728"], 127, 16, "2027", "뉴질랜드",
         ["피터 홀"], ["리암 송", "에이미 유"],
         "전설 속 용의 알을 지키려는 소년과 기사단의 여정.",
         "0.0", 0, 0, 0, [(20, 50, 30), (200, 160, 40), (120, 40, 30), (240, 230, 200)], "triangles"),
    Film("30203", [("020301", "")], "겨울 왈츠", "04", ["218", "220"], 119, 23, "2027", "프랑스",
         ["마리 로랑"], ["소피 김", "앙리 박"],
         "눈 내리는 도시의 작은 무도회장에서 펼쳐지는 노래와 춤.",
         "0.0", 0, 0, 0, [(230, 240, 250), (90, 120, 200), (200, 60, 90), (255, 255, 255)], "circles"),
    Film("30204", [("020401", "")], "그림자 사냥꾼", "01", ["217", "725"], 98, 30, "2027", "한국",
         ["백도윤"], ["차은수", "임재혁"],
         "밤마다 찾아오는 그림자를 쫓는 사냥꾼의 마지막 사냥.",
         "0.0", 0, 0, 0, [(6, 6, 8), (90, 20, 30), (180, 180, 190), (230, 30, 40)], "stripes"),
]

# The fixture's own films, before a size is chosen (set_size).
FIXTURE_FILMS = list(FILMS)
MAX_FILMS = 40000     # made-up MovieIdx 40001-79999 running, 80001-99999 coming

# Pieces of the made-up films of a larger catalogue (set_size).
_ADJECTIVES = ["푸른", "붉은", "잃어버린", "마지막", "작은", "거대한", "조용한", "빛나는",
               "차가운", "따뜻한", "낯선", "오래된"]
_NOUNS = ["바다", "도시", "기억", "여름", "약속", "정원", "기차", "별", "편지", "숲", "항구", "노래"]
_NAMES = ["김하늘", "이서준", "박지우", "최유진", "정민호", "강다은", "윤태오", "한소희", "오지훈", "임채원"]
_NATIONS = ["한국", "미국", "영국", "프랑스", "일본", "캐나다"]
_GENRES = ["217", "218", "219", "220", "221", "222", "224", "225", "226", "227", "228",
           "721", "722", "723", "725", "727", "728", "730", "731", "732", "1228"]
_SENTENCES = [
    "작은 마을에 도착한 주인공은 오래된 비밀을 마주하게 된다.",
    "&lt;br /&gt;&amp;nbsp;서로 다른 길을 걷던 두 사람은 뜻밖의 여행을 함께 떠난다.",
    "사라진 친구를 찾아 나선 그들 앞에 예상하지 못한 사건이 이어진다.",
    "&lt;b&gt;잊혀진 약속&lt;/b&gt;이 다시 떠오르는 순간 모든 것이 달라진다.",
    "도시의 밤을 가르는 추격 끝에 진실이 조금씩 모습을 드러낸다.",
]
_MOTIFS = ["circles", "stripes", "stars", "triangles", "bands"]
_PALETTES = [f.colours for f in FIXTURE_FILMS]
# Made-up films share the art of a few poster templates (drawing every
# poster anew would make a large catalogue slow to serve).
POSTER_TEMPLATES = 16


def _made_up(k, running):
    """The k-th made-up film (k from 1), running or coming: every value a
    function of k alone, so that every run serves the same catalogue."""
    # MovieIdx of five characters, as the client's poster pruning keeps
    idx = "%05d" % ((40000 if running else 80000) + k)
    code = ("2%05d" if running else "3%05d") % k
    title = "%s %s %d" % (_ADJECTIVES[k % len(_ADJECTIVES)], _NOUNS[(k // 3) % len(_NOUNS)], k)
    rating = "%02d" % (1 + k % 4)
    genres = [_GENRES[k % len(_GENRES)]] + ([_GENRES[(k * 7) % len(_GENRES)]] if k % 2 else [])
    synopsis = " ".join(_SENTENCES[(k + i) % len(_SENTENCES)] for i in range(3))
    opens = -(1 + k % 60) if running else 1 + k % 90
    film = Film(idx, [(code, "")], title, rating, genres, 90 + k % 60, opens, "2026" if running else "2027",
                _NATIONS[k % len(_NATIONS)], [_NAMES[k % len(_NAMES)]],
                [_NAMES[(k + 3) % len(_NAMES)], _NAMES[(k + 6) % len(_NAMES)]], synopsis,
                "%d.%02d" % (5 + k % 5, (k * 37) % 100) if running else "0.0", 8 + k if running else 0,
                8 + k if running else 0, 1 if k % 7 == 0 else 0, _PALETTES[k % len(_PALETTES)],
                _MOTIFS[k % len(_MOTIFS)])
    film.poster_template = k % POSTER_TEMPLATES
    return film


def template_film(template):
    """The made-up film whose art a poster template shows."""
    return _made_up(template or POSTER_TEMPLATES, True)


def set_size(films=None):
    """Chooses the catalogue's size: `films` running films (the fixture's
    first, then made-up ones) and half as many coming ones (the fixture's
    four first); None: the fixture as it is (8 and 4, the same as 8)."""
    global FILMS, FILM_BY_IDX, FILM_BY_CODE, RUNNING, COMING
    running = [f for f in FIXTURE_FILMS if f.running]
    coming = [f for f in FIXTURE_FILMS if not f.running]
    if films is not None:
        if not 1 <= films <= MAX_FILMS:
            raise ValueError("the catalogue holds 1 to %d films" % MAX_FILMS)
        want_coming = films // 2
        running = running[:films] + [_made_up(k, True) for k in range(1, films - len(running) + 1)]
        coming = coming[:want_coming] + [_made_up(k, False) for k in range(1, want_coming - len(coming) + 1)]
    FILMS = running + coming
    FILM_BY_IDX = {f.idx: f for f in FILMS}
    FILM_BY_CODE = {code: (f, suffix) for f in FILMS for code, suffix in f.codes}
    RUNNING = running
    COMING = coming


set_size()

# Start times of a screen's shows; the screen's offset shifts them by 20
# minutes per screen. Shows before 10:00 are early shows (class "2").
_BASE_TIMES = [(8, 30), (11, 0), (13, 40), (16, 20), (19, 0), (21, 40)]

PRICES = {"1": (9000, 7000), "2": (6000, 5000)}   # class: (adult, youth)


class Show:
    __slots__ = ("theater", "screen", "date", "play_num", "start", "play_cl", "code", "film")

    def __init__(self, theater, screen, date, play_num, start, play_cl, code, film):
        self.theater = theater
        self.screen = screen
        self.date = date
        self.play_num = play_num
        self.start = start
        self.play_cl = play_cl
        self.code = code
        self.film = film

    @property
    def key(self):
        return (self.theater, self.screen.number, self.date, self.play_num)

    @property
    def area(self):
        return THEATER_BY_CODE[self.theater][2]

    def fixture_taken(self):
        """Seats the fixture counts as sold, the same on every run."""
        seats = self.screen.seat_set()
        if self.theater == "1001" and self.screen.number == 1 and self.play_num == len(_BASE_TIMES):
            return seats   # the late show of the big hall is always sold out
        taken = set()
        for s in seats:
            h = zlib.crc32(("%s|%d|%s|%d|%s" % (self.theater, self.screen.number,
                                                self.date, self.play_num, s)).encode())
            if h % 100 < FIXTURE_TAKEN_PERCENT:
                taken.add(s)
        return taken

    def prices(self):
        return PRICES.get(self.play_cl, PRICES["1"])


def _reservation_codes():
    codes = []
    for f in RUNNING:
        codes.extend(code for code, _ in f.codes)
    return codes


def shows(today):
    """Every show from today on, in a fixed order."""
    codes = _reservation_codes()
    out = []
    for d in range(DAYS_AHEAD):
        day = today + datetime.timedelta(days=d)
        date = day.strftime("%Y%m%d")
        for t_index, (tcode, _name, _area, screens) in enumerate(THEATERS):
            for screen in screens:
                code = codes[(t_index * 3 + screen.number * 2 + d) % len(codes)]
                film = FILM_BY_CODE[code][0]
                for n, (h, m) in enumerate(_BASE_TIMES, start=1):
                    minutes = h * 60 + m + (screen.number - 1) * 20
                    start = "%02d%02d" % (minutes // 60, minutes % 60)
                    cl = "2" if minutes < 10 * 60 else "1"
                    out.append(Show(tcode, screen, date, n, start, cl, code, film))
    return out


def find_show(today, theater, screen, date, play_num):
    try:
        screen_no = int(screen)
        play_no = int(play_num)
    except (TypeError, ValueError):
        return None
    for s in shows(today):
        if (s.theater == theater and s.screen.number == screen_no and s.date == date
                and s.play_num == play_no):
            return s
    return None
