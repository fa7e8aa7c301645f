#!/usr/bin/env python3
"""Seeds a running vocaby-server for the load tests.

    seed.py API_URL DATA_DIR [WORDS]           one learner; prints shell assignments
    seed.py API_URL DATA_DIR --learners N      N learners; writes DATA_DIR/learners.txt

One learner (run-server-bench, run-cluster-bench): registered, activated through the mailed
link and signed in; one set gets 1,000 words through the API; a second set gets the rest of
the learner's words (WORDS, 101,000 by default: 100,000 more) written straight into the
SQLite file, far quicker than as many requests. The server's own triggers keep its search
index in step.

Many learners (run-soak): each is registered and signed in (activated through the mailed
link, unless the server activates accounts itself), gets three sets of 40 words added as the
app's import adds them (one words/batch each) and a folder holding them. learners.txt has a
line per learner: TOKEN USER_ID EMAIL SET_ID:WORD_ID,WORD_ID,... (one such item per set).
"""
import concurrent.futures, glob, http.client, json, os, random, re, sqlite3, sys, threading, time, urllib.parse

SETS_PER_LEARNER, WORDS_PER_SET = 3, 40
PASSWORD = "bench-password"


class Api:
    """One keep-alive connection to the server."""

    def __init__(self, api_url):
        u = urllib.parse.urlparse(api_url)
        self.conn = http.client.HTTPConnection(u.hostname, u.port, timeout=60)

    def call(self, method, path, token, body=None):
        headers = {"Authorization": "Bearer " + token, "Content-Type": "application/json"}
        self.conn.request(method, "/api/" + path, body=None if body is None else json.dumps(body), headers=headers)
        r = self.conn.getresponse()
        payload = json.loads(r.read() or b"{}")
        if r.status != 200:
            sys.exit(f"{method} {path} answered {r.status}: {payload}")
        return payload

    def open_link(self, link):
        u = urllib.parse.urlparse(link)
        self.conn.request("GET", u.path + "?" + u.query)
        self.conn.getresponse().read()

    def sign_up(self, data_dir, name, email):
        """Registers, activates (through the mail when one is sent) and signs in: (token, user_id)."""
        client_token = open(os.path.join(data_dir, "client-token")).read().strip()
        registered = self.call("POST", "register", client_token, {"name": name, "email": email, "password": PASSWORD})
        if registered["message"] == "register.success":
            for path in sorted(glob.glob(os.path.join(data_dir, "outbox", "*.eml")), reverse=True):
                mail = open(path).read()
                if email in mail:
                    self.open_link(re.search(r"(http://\S+/activate\?token=[\w-]+)", mail).group(1))
                    break
        login = self.call("POST", "login", client_token, {"email": email, "password": PASSWORD})["data"]
        return login["token"], login["user_id"]

    def new_set(self, token, email, title):
        return self.call("POST", "sets", token, {"title": title, "description": "load test", "email": email,
                                                 "is_public": "false", "from": "en", "to": "fa"})["data"]["_id"]


def one_learner(api_url, data_dir, total_words):
    api = Api(api_url)
    email = "bench@example.com"
    token, user_id = api.sign_up(data_dir, "Bench", email)
    set_id = api.new_set(token, email, "Thousand words")
    ids = []
    for i in range(1000):
        w = api.call("POST", "words", token, {"word": f"item{i}", "meaning": f"meaning of item {i}", "set_id": set_id,
                                              "from": "en", "to": "fa"})["data"]
        ids.append(w["_id"])
    with open(os.path.join(data_dir, "word-ids.txt"), "w") as f:
        f.write("\n".join(ids) + "\n")

    big_words = total_words - 1000
    if big_words > 0:  # 1,000 words in all (run-cluster-bench, on PostgreSQL): no second set
        big_set = api.new_set(token, email, "Hundred thousand words")
        now = int(time.time())
        machine = random.getrandbits(40)

        def rows():
            for i in range(big_words):
                oid = f"{now:08x}{machine:010x}{i:06x}"
                word, meaning = f"word{i}", f"Meaning Number {i}"
                yield (oid, big_set, user_id, word, meaning, word.lower(), meaning.lower(), "en", "fa", "", now)

        db = sqlite3.connect(os.path.join(data_dir, "vocaby.db"), timeout=30)
        db.executemany("INSERT INTO words (id, set_id, user_id, word, meaning, word_fold, meaning_fold, from_lang,"
                       " to_lang, image, created_at) VALUES (?,?,?,?,?,?,?,?,?,?,?)", rows())
        db.commit()
        db.close()

    print(f"BENCH_TOKEN={token}")
    print(f"BENCH_EMAIL={email}")
    print(f"BENCH_SET_ID={set_id}")
    print(f"BENCH_WORD_IDS={os.path.join(data_dir, 'word-ids.txt')}")
    print(f"BENCH_BIG_WORDS={big_words}")


# Made-up words of consonant-vowel-consonant syllables; soak-mix.lua searches for such syllables.
CONSONANTS, VOWELS = "bdfgklmnprstvz", "aeiou"


def made_up_word(rng, syllables):
    return "".join(rng.choice(CONSONANTS) + rng.choice(VOWELS) + rng.choice(CONSONANTS) for _ in range(syllables))


def many_learners(api_url, data_dir, count):
    local = threading.local()
    tag = f"{int(time.time()):x}"  # new addresses on every run, so a kept database takes a second run

    def seed(n):
        if not hasattr(local, "api"):
            local.api = Api(api_url)
        api, rng = local.api, random.Random(n)
        email = f"learner{n}-{tag}@example.com"
        token, user_id = api.sign_up(data_dir, f"Learner {n}", email)
        sets = []
        for s in range(SETS_PER_LEARNER):
            set_id = api.new_set(token, email, f"Lesson {s + 1}")
            words = [{"word": made_up_word(rng, 2), "meaning": made_up_word(rng, 2) + " " + made_up_word(rng, 1)}
                     for _ in range(WORDS_PER_SET)]
            added = api.call("POST", "words/batch", token, {"set_id": set_id, "words": words})["data"]
            sets.append(set_id + ":" + ",".join(item["data"]["_id"] for item in added))
        api.call("POST", "folders", token, {"title": "My lessons", "image": "", "email": email,
                                            "sets": [s.split(":")[0] for s in sets]})
        return " ".join([token, user_id, email] + sets)

    # Signing up hashes the password twice (argon2id): a few at once keep both cores busy.
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        lines = list(pool.map(seed, range(count)))
    with open(os.path.join(data_dir, "learners.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[3] == "--learners":
        many_learners(sys.argv[1], sys.argv[2], int(sys.argv[4]))
    elif len(sys.argv) in (3, 4):
        one_learner(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 101000)
    else:
        sys.exit(__doc__)
