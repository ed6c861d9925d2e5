-- Operators, rights and the access log of the reference host (SQLite). They
-- belong to the host program, not to the delivery desk module
-- (docs/host-tables.md).

-- Operators. DSSENHAHASH holds only the salted Argon2id hash string of the
-- password (libsodium's crypto_pwhash_str); null: no password set, the
-- operator cannot authorise anything.
CREATE TABLE OPERADOR (
    CDOPERADOR  VARCHAR(12) NOT NULL CHECK (length(CDOPERADOR) <= 12),
    NMOPERADOR  VARCHAR(50) NOT NULL CHECK (length(NMOPERADOR) <= 50),
    DSSENHAHASH VARCHAR(128) CHECK (length(DSSENHAHASH) <= 128),
    IDATIVO     VARCHAR(1) NOT NULL DEFAULT 'S' CHECK (IDATIVO IN ('S', 'N')),
    PRIMARY KEY (CDOPERADOR)
);

-- Rights: the access codes an operator may use (the desk's FCtCancItemGen
-- for item cancellation, for one).
CREATE TABLE OPERADORACESSO (
    CDOPERADOR VARCHAR(12) NOT NULL CHECK (length(CDOPERADOR) <= 12),
    CDACESSO   INTEGER NOT NULL,
    PRIMARY KEY (CDOPERADOR, CDACESSO)
);

-- The access log: every access check's outcome and the operations logged
-- through LogControleAcess, with the account the host ran under and the last
-- three values of a LogControleAcess call. Rows are only ever added.
CREATE TABLE LOGACESSO (
    NRSEQLOG    INTEGER PRIMARY KEY AUTOINCREMENT,
    DTHRLOG     TIMESTAMP NOT NULL,
    CDFILIAL    VARCHAR(4) CHECK (length(CDFILIAL) <= 4),
    CDCAIXA     VARCHAR(3) CHECK (length(CDCAIXA) <= 3),
    CDOPERACAO  VARCHAR(20) NOT NULL CHECK (length(CDOPERACAO) <= 20),
    CDACESSO    INTEGER,
    IDRESULTADO VARCHAR(1) NOT NULL CHECK (IDRESULTADO IN ('P', 'A', 'R', 'I')),
    CDOPERADOR  VARCHAR(12) CHECK (length(CDOPERADOR) <= 12),
    NMOPERADOR  VARCHAR(50) CHECK (length(NMOPERADOR) <= 50),
    CDOPERAUTOR VARCHAR(12) CHECK (length(CDOPERAUTOR) <= 12),
    NRVALOR     INTEGER,
    DSTEXTO1    VARCHAR(2000) CHECK (length(DSTEXTO1) <= 2000),
    DSTEXTO2    VARCHAR(2000) CHECK (length(DSTEXTO2) <= 2000),
    NRVENDAREST VARCHAR(10) CHECK (length(NRVENDAREST) <= 10),
    NRCOMANDA   VARCHAR(10) CHECK (length(NRCOMANDA) <= 10),
    DSCOMANDA   VARCHAR(50) CHECK (length(DSCOMANDA) <= 50),
    NMUSUARIOHOST VARCHAR(64) CHECK (length(NMUSUARIOHOST) <= 64),
    NRVALOR12   INTEGER,
    NRVALOR13   INTEGER,
    NRVALOR14   INTEGER
);

CREATE TRIGGER LOGACESSO_SEM_ALTERACAO BEFORE UPDATE ON LOGACESSO
BEGIN
    SELECT RAISE(ABORT, 'LOGACESSO only takes new rows');
END;

CREATE TRIGGER LOGACESSO_SEM_EXCLUSAO BEFORE DELETE ON LOGACESSO
BEGIN
    SELECT RAISE(ABORT, 'LOGACESSO only takes new rows');
END;
