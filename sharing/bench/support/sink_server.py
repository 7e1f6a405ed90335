"""Takes HTTP requests on 127.0.0.1 and throws their bodies away, answering 200 "ok".

    python3 sink_server.py FOLDER

Writes its port to FOLDER/port; ends when FOLDER/stop appears.
"""

import os
import socket
import sys

folder = sys.argv[1]
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(("127.0.0.1", 0))
listener.listen(4)
listener.settimeout(0.1)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
while not os.path.exists(os.path.join(folder, "stop")):
    try:
        client, _ = listener.accept()
    except socket.timeout:
        continue
    client.settimeout(30)
    data = b""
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
    received = len(body)
    while received < length:
        chunk = client.recv(1 << 20)
        if not chunk:
            break
        received += len(chunk)
    try:
        client.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok")
    except OSError:
        pass
    client.close()
