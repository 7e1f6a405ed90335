"""Records each raw HTTP request it receives (request line, headers and body as sent) in a folder.

    python3 record_requests.py FOLDER

Listens on an ephemeral port of 127.0.0.1, writes the port to FOLDER/port, and writes request N (from 1)
to FOLDER/N.raw once its body (Content-Length bytes) has arrived; a request cut short is written as far as
it came. Answers every request with 200 and the body "ok", unless FOLDER/replies/NAME exists, NAME being the
request's path without its query, "/" replaced by "_" ("/o/oauth2/token" -> "_o_oauth2_token"): that file
holds the answer's status ("201 Created"), its header lines, an empty line and its body; "PORT" in it stands
for the server's port, and the length and "Connection: close" are added. Ends when FOLDER/stop appears.
"""

import os
import socket
import sys
import threading

folder = sys.argv[1]
count = 0
count_lock = threading.Lock()


def answer_for(head):
    path = head.split(b"\r\n")[0].split(b" ")[1].split(b"?")[0].decode("latin-1") if b" " in head else "/"
    scripted = os.path.join(folder, "replies", path.replace("/", "_"))
    if not os.path.exists(scripted):
        return b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"
    with open(scripted, "rb") as f:
        text = f.read().replace(b"PORT", str(port).encode())
    status_and_headers, _, body = text.partition(b"\n\n")
    lines = status_and_headers.split(b"\n")
    head_out = b"HTTP/1.1 " + lines[0] + b"\r\n"
    for line in lines[1:]:
        head_out += line + b"\r\n"
    head_out += b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(body)
    return head_out + body


def serve(client):
    global count
    data = b""
    client.settimeout(10)
    try:
        while b"\r\n\r\n" not in data:
            chunk = client.recv(65536)
            if not chunk:
                break
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        while len(body) < length:
            chunk = client.recv(65536)
            if not chunk:
                break
            body += chunk
            data += chunk
        complete = len(body) >= length
    except OSError:
        complete = False
    with count_lock:
        count += 1
        number = count
    with open(os.path.join(folder, "%d.raw" % number), "wb") as f:
        f.write(data)
    if complete:
        try:
            client.sendall(answer_for(head))
        except OSError:
            pass
    client.close()


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(("127.0.0.1", 0))
port = listener.getsockname()[1]
listener.listen(16)
listener.settimeout(0.1)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
while not os.path.exists(os.path.join(folder, "stop")):
    try:
        client, _ = listener.accept()
    except socket.timeout:
        continue
    threading.Thread(target=serve, args=(client,), daemon=True).start()
