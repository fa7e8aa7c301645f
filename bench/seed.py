#!/usr/bin/env python3
"""Seeds a running vocaby-server for the load test and prints shell assignments.

A learner is registered, activated through the mailed link and signed in; one set gets
1,000 words through the API; a second set gets the rest of the learner's words (the third
argument, 101,000 by default: 100,000 more) written straight into the SQLite file, far
quicker than as many requests. The server's own triggers keep its search index in step.

    seed.py API_URL DATA_DIR [WORDS]
"""
import glob, http.client, json, os, random, re, sqlite3, sys, time, urllib.parse

api_url, data_dir = sys.argv[1], sys.argv[2]
total_words = int(sys.argv[3]) if len(sys.argv) > 3 else 101000
big_words = total_words - 1000
u = urllib.parse.urlparse(api_url)
conn = http.client.HTTPConnection(u.hostname, u.port, timeout=60)
client_token = open(os.path.join(data_dir, "client-token")).read().strip()
email, password = "bench@example.com", "bench-password"


def call(method, path, token, body=None):
    headers = {"Authorization": "Bearer " + token, "Content-Type": "application/json"}
    conn.request(method, "/api/" + path, body=None if body is None else json.dumps(body), headers=headers)
    r = conn.getresponse()
    payload = json.loads(r.read() or b"{}")
    if r.status != 200:
        sys.exit(f"{method} {path} answered {r.status}: {payload}")
    return payload


call("POST", "register", client_token, {"name": "Bench", "email": email, "password": password})
mail = open(sorted(glob.glob(os.path.join(data_dir, "outbox", "*.eml")))[-1]).read()
link = urllib.parse.urlparse(re.search(r"(http://\S+/activate\?token=[\w-]+)", mail).group(1))
conn.request("GET", link.path + "?" + link.query)
conn.getresponse().read()
login = call("POST", "login", client_token, {"email": email, "password": password})["data"]
token, user_id = login["token"], login["user_id"]

def new_set(title):
    return call("POST", "sets", token, {"title": title, "description": "load test", "email": email,
                                        "is_public": "false", "from": "en", "to": "fa"})["data"]["_id"]

set_id = new_set("Thousand words")
ids = []
for i in range(1000):
    w = call("POST", "words", token, {"word": f"item{i}", "meaning": f"meaning of item {i}", "set_id": set_id,
                                      "from": "en", "to": "fa"})["data"]
    ids.append(w["_id"])
with open(os.path.join(data_dir, "word-ids.txt"), "w") as f:
    f.write("\n".join(ids) + "\n")

now = int(time.time())
machine = random.getrandbits(40)


def rows():
    for i in range(big_words):
        oid = f"{now:08x}{machine:010x}{i:06x}"
        word, meaning = f"word{i}", f"Meaning Number {i}"
        yield (oid, big_set, user_id, word, meaning, word.lower(), meaning.lower(), "en", "fa", "", now)


if big_words > 0:  # 1,000 words in all (run-cluster-bench, on PostgreSQL): no second set
    big_set = new_set("Hundred thousand words")
    db = sqlite3.connect(os.path.join(data_dir, "vocaby.db"), timeout=30)
    db.executemany("INSERT INTO words (id, set_id, user_id, word, meaning, word_fold, meaning_fold, from_lang, to_lang,"
                   " image, created_at) VALUES (?,?,?,?,?,?,?,?,?,?,?)", rows())
    db.commit()
    db.close()

print(f"BENCH_TOKEN={token}")
print(f"BENCH_EMAIL={email}")
print(f"BENCH_SET_ID={set_id}")
print(f"BENCH_WORD_IDS={os.path.join(data_dir, 'word-ids.txt')}")
print(f"BENCH_BIG_WORDS={big_words}")
