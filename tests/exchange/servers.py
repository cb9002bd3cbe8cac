# Real servers on loopback for the transfer tests, from Debian's Python packages:
#   servers.py smtp|ftp|ftpcut|pop3|silent PORT_FILE STORE USER PASSWORD
# smtp (aiosmtpd, login required) keeps every message received as STORE/<n>.eml;
# ftp (pyftpdlib) serves STORE as the user's home;
# ftpcut is ftp whose downloads of files over 1024 bytes break off after half of the file
# (the size the server gives for the file stays the whole one);
# pop3 (twisted) offers one message per file of STORE, the file attached in base64;
# silent accepts connections and never answers.
# Writes the port to PORT_FILE, then prints "ready" and nothing more.
import logging
import os
import socket
import sys
import time
import warnings

logging.basicConfig(level=logging.WARNING)
warnings.filterwarnings("ignore")

mode, port_file, store, user, password = sys.argv[1:6]


def ready(port):
    with open(port_file, "w") as f:
        f.write(str(port))
    print("ready", flush=True)
    os.dup2(os.open(os.devnull, os.O_WRONLY), 1)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


if mode == "smtp":
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult, LoginPassword

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            name = os.path.join(store, "%d.eml" % len(os.listdir(store)))
            with open(name + ".tmp", "wb") as f:
                f.write(envelope.original_content or envelope.content)
            os.rename(name + ".tmp", name)
            return "250 OK"

    def authenticate(server, session, envelope, mechanism, data):
        ok = isinstance(data, LoginPassword) and data.login.decode() == user and data.password.decode() == password
        return AuthResult(success=ok, handled=False)

    port = free_port()
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, authenticator=authenticate,
                            auth_required=True, auth_require_tls=False)
    controller.start()
    ready(port)
    while True:
        time.sleep(3600)
elif mode in ("ftp", "ftpcut"):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    class CutHandler(FTPHandler):
        def ftp_RETR(self, file):
            with open(file, "rb") as f:
                data = f.read()
            if len(data) <= 1024:
                return FTPHandler.ftp_RETR(self, file)
            self.push_dtp_data(data[: len(data) // 2], isproducer=False, cmd="RETR")
            return file

    handler = CutHandler if mode == "ftpcut" else FTPHandler
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, store, perm="elradfmwMT")
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0.1  # answer a wrong password at once, within the client's time-out
    server = FTPServer(("127.0.0.1", 0), handler)
    ready(server.address[1])
    server.serve_forever()
elif mode == "pop3":
    import io
    from email.message import EmailMessage
    from twisted.cred import checkers, portal
    from twisted.internet import protocol, reactor
    from twisted.mail import pop3
    from zope.interface import implementer

    messages = []
    for name in sorted(os.listdir(store)):
        m = EmailMessage()
        m["From"] = "centrala@ewidor.test"
        m["To"] = user
        m["Subject"] = "Zbiory centrali"
        m.set_content("Zbiory centrali w załączniku.")
        with open(os.path.join(store, name), "rb") as f:
            m.add_attachment(f.read(), maintype="application", subtype="octet-stream", filename=name)
        messages.append(m.as_bytes())  # the POP3 server ends each line with CRLF itself

    @implementer(pop3.IMailbox)
    class Box:
        def listMessages(self, i=None):
            return [len(m) for m in messages] if i is None else len(messages[i])

        def getMessage(self, i):
            return io.BytesIO(messages[i])

        def getUidl(self, i):
            return b"%d" % i

        def deleteMessage(self, i):
            pass

        def undeleteMessages(self):
            pass

        def sync(self):
            pass

    @implementer(portal.IRealm)
    class Realm:
        def requestAvatar(self, avatar, mind, *interfaces):
            return pop3.IMailbox, Box(), lambda: None

    gate = portal.Portal(Realm())
    gate.registerChecker(checkers.InMemoryUsernamePasswordDatabaseDontUse(**{user: password.encode()}))

    class Server(pop3.POP3):
        # A greeting without a timestamp: no APOP, the client logs in with USER and PASS.
        def connectionMade(self):
            if self.magic is None:
                self.magic = self.generateMagic()
            self.successResponse("POP3 gotowy")
            self.setTimeout(self.timeOut)

    class Factory(protocol.ServerFactory):
        def buildProtocol(self, addr):
            p = Server()
            p.portal = gate
            p.factory = self
            return p

    listening = reactor.listenTCP(0, Factory(), interface="127.0.0.1")
    ready(listening.getHost().port)
    reactor.run()
elif mode == "silent":
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    ready(s.getsockname()[1])
    held = []
    while True:
        conn, _ = s.accept()
        held.append(conn)
