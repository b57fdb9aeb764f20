"""What a screen reader hands speech-dispatcher to speak, heard on the way.

A relay between the screen reader and speech-dispatcher on SSIP, speech-dispatcher's documented
protocol: each connection the screen reader opens is passed on to the server unchanged, both
ways, and the text of each SPEAK, CHAR and KEY command is kept in the order it was sent. That is
the text a synthesiser is given, whatever the screen reader's release, and all of it: a text the
screen reader cancels at once (as it does when the focus moves on) is kept too.

The screen reader finds the relay through SPEECHD_ADDRESS ("unix_socket:PATH").
"""
import html
import re
import socket
import threading

END_OF_LINE = b"\r\n"
END_OF_DATA = b"."
# Orca sends its texts as SSML: <speak>, and a <mark/> before each word.
SSML_TAG = re.compile(r"<[^>]*>")


def plain_text(data):
    """The text of a SPEAK command's data as a synthesiser would say it: SSML's markup left out,
    its escapes undone."""
    return html.unescape(SSML_TAG.sub("", data))


class SpeechRelay:
    def __init__(self, path, server_path):
        self.address = "unix_socket:" + path
        self._server_path = server_path
        self._texts = []
        self._lock = threading.Lock()
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(path)
        self._listener.listen()
        self._connections = []
        threading.Thread(target=self._accept, daemon=True).start()

    def texts(self):
        with self._lock:
            return list(self._texts)

    def close(self):
        # shutdown() first: it wakes a thread waiting in accept() or recv(), close() would not.
        for endpoint in [self._listener] + self._connections:
            try:
                endpoint.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            endpoint.close()

    def _accept(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:  # closed
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self._connections += [client, server]
            try:
                server.connect(self._server_path)
            except OSError:  # the server has gone: so does the screen reader's connection
                client.shutdown(socket.SHUT_RDWR)
                continue
            threading.Thread(target=self._pass_on, args=(server, client), daemon=True).start()
            threading.Thread(target=self._listen, args=(client, server), daemon=True).start()

    @staticmethod
    def _pass_on(source, target, seen=lambda block: None):
        """Passes on what one side sends, showing each block to `seen`, until either side
        closes."""
        while True:
            try:
                block = source.recv(65536)
                if not block:
                    break
                target.sendall(block)
            except OSError:
                break
            seen(block)
        for side in (source, target):
            try:
                side.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def _listen(self, client, server):
        """Passes on what the screen reader sends, and keeps each text it asks to be spoken."""
        pending = b""
        data = None  # the lines of a SPEAK command's text so far, while they come

        def seen(block):
            nonlocal pending, data
            pending += block
            *lines, pending = pending.split(END_OF_LINE)
            for line in lines:
                if data is not None:
                    if line == END_OF_DATA:
                        self._keep(plain_text(b"\n".join(data).decode("utf-8", "replace")))
                        data = None
                    else:  # a line of the text that begins with a dot comes with one more
                        data.append(line[1:] if line.startswith(b"..") else line)
                    continue
                command, _, argument = line.decode("utf-8", "replace").partition(" ")
                command = command.upper()
                if command == "SPEAK":
                    data = []
                elif command == "CHAR":
                    self._keep(" " if argument == "space" else argument)
                elif command == "KEY":
                    self._keep(argument)

        self._pass_on(client, server, seen)

    def _keep(self, text):
        with self._lock:
            self._texts.append(text)
