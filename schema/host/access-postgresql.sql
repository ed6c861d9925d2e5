-- Operators, rights and the access log of the reference host (PostgreSQL).
-- They belong to the host program, not to the delivery desk module
-- (docs/host-tables.md).

-- Operators. DSSENHAHASH holds only the salted Argon2id hash string of the
-- password (libsodium's crypto_pwhash_str); null: no password set, the
-- operator cannot authorise anything.
CREATE TABLE OPERADOR (
    CDOPERADOR  VARCHAR(12) NOT NULL,
    NMOPERADOR  VARCHAR(50) NOT NULL,
    DSSENHAHASH VARCHAR(128),
    IDATIVO     VARCHAR(1) NOT NULL DEFAULT 'S' CHECK (IDATIVO IN ('S', 'N')),
    PRIMARY KEY (CDOPERADOR)
);

-- Rights: the access codes an operator may use (the desk's FCtCancItemGen
-- for item cancellation, for one).
CREATE TABLE OPERADORACESSO (
    CDOPERADOR VARCHAR(12) NOT NULL,
    CDACESSO   BIGINT NOT NULL,
    PRIMARY KEY (CDOPERADOR, CDACESSO)
);

-- The access log: every access check's outcome and the operations logged
-- through LogControleAcess, with the account the host ran under and the last
-- three values of a LogControleAcess call. Rows are only ever added.
CREATE TABLE LOGACESSO (
    NRSEQLOG    BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    DTHRLOG     TIMESTAMP NOT NULL,
    CDFILIAL    VARCHAR(4),
    CDCAIXA     VARCHAR(3),
    CDOPERACAO  VARCHAR(20) NOT NULL,
    CDACESSO    BIGINT,
    IDRESULTADO VARCHAR(1) NOT NULL CHECK (IDRESULTADO IN ('P', 'A', 'R', 'I')),
    CDOPERADOR  VARCHAR(12),
    NMOPERADOR  VARCHAR(50),
    CDOPERAUTOR VARCHAR(12),
    NRVALOR     BIGINT,
    DSTEXTO1    VARCHAR(2000),
    DSTEXTO2    VARCHAR(2000),
    NRVENDAREST VARCHAR(10),
    NRCOMANDA   VARCHAR(10),
    DSCOMANDA   VARCHAR(50),
    NMUSUARIOHOST VARCHAR(64),
    NRVALOR12   BIGINT,
    NRVALOR13   BIGINT,
    NRVALOR14   BIGINT
);

-- The one guard of the host's append-only tables (kept across a drop of the
-- tables, hence OR REPLACE).
CREATE OR REPLACE FUNCTION LOGACESSO_SOMENTE_INCLUSAO() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION '% only takes new rows', TG_TABLE_NAME;
END;
$$;

CREATE TRIGGER LOGACESSO_SEM_ALTERACAO BEFORE UPDATE OR DELETE ON LOGACESSO
    FOR EACH ROW EXECUTE FUNCTION LOGACESSO_SOMENTE_INCLUSAO();
CREATE TRIGGER LOGACESSO_SEM_TRUNCATE BEFORE TRUNCATE ON LOGACESSO
    FOR EACH STATEMENT EXECUTE FUNCTION LOGACESSO_SOMENTE_INCLUSAO();
