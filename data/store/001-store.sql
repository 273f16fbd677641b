-- The team store's first schema: sites, their snapshots (immutable, each
-- programming stored once by its hash), the latest configuration file of each
-- site, check-outs, and the audit trail the server fills itself. Run by the
-- schema's owner inside one transaction; what each role may do is granted at
-- the end.

-- The three group roles; a person's login is GRANTed one of them. Roles belong
-- to the whole server, so they may exist already (another store, or made by
-- the administrator beforehand).
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'linnet_technician') THEN
        CREATE ROLE linnet_technician NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'linnet_office') THEN
        CREATE ROLE linnet_office NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'linnet_admin') THEN
        CREATE ROLE linnet_admin NOLOGIN;
    END IF;
END
$$;

CREATE TABLE linnet.site (
    id text PRIMARY KEY,
    name text NOT NULL,
    file_name text NOT NULL DEFAULT '',
    created_at timestamptz NOT NULL DEFAULT now(),
    created_by text NOT NULL DEFAULT session_user
);

CREATE TABLE linnet.programming (
    hash text PRIMARY KEY,
    bodies bytea NOT NULL
);

CREATE TABLE linnet.snapshot (
    number bigserial PRIMARY KEY,
    uid text NOT NULL UNIQUE,
    site_id text NOT NULL REFERENCES linnet.site (id),
    taken_at timestamptz NOT NULL,
    direction text NOT NULL CHECK (direction IN ('Send', 'Receive', 'Verify')),
    revision text NOT NULL DEFAULT '',
    link text NOT NULL DEFAULT '',
    file_name text NOT NULL DEFAULT '',
    who text NOT NULL DEFAULT '',
    hash text NOT NULL REFERENCES linnet.programming (hash),
    uploaded_at timestamptz NOT NULL DEFAULT now(),
    uploaded_by text NOT NULL DEFAULT session_user
);
-- A site's history, newest first; the office's report takes the newest of
-- each direction.
CREATE INDEX snapshot_site_taken ON linnet.snapshot (site_id, taken_at DESC, number DESC);
CREATE INDEX snapshot_site_direction_taken ON linnet.snapshot (site_id, direction, taken_at DESC, number DESC);

CREATE TABLE linnet.configuration (
    site_id text PRIMARY KEY REFERENCES linnet.site (id),
    file_name text NOT NULL,
    content bytea NOT NULL,
    version integer NOT NULL CHECK (version > 0),
    saved_by text NOT NULL,
    saved_at timestamptz NOT NULL DEFAULT now(),
    db_user text NOT NULL DEFAULT session_user
);

CREATE TABLE linnet.checkout (
    site_id text PRIMARY KEY REFERENCES linnet.site (id),
    holder text NOT NULL,
    since timestamptz NOT NULL DEFAULT now(),
    db_user text NOT NULL DEFAULT session_user
);

CREATE TABLE linnet.audit (
    number bigserial PRIMARY KEY,
    at timestamptz NOT NULL DEFAULT now(),
    db_user text NOT NULL DEFAULT session_user,
    host text NOT NULL DEFAULT '',
    action text NOT NULL,
    site_id text,
    detail text NOT NULL DEFAULT ''
);
CREATE INDEX audit_site ON linnet.audit (site_id, at);

-- Who wrote a row and when is the server's word, not the client's: a login
-- cannot file a snapshot, a save or a check-out under another login's name or
-- time.
CREATE FUNCTION linnet.stamp_writer() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_TABLE_NAME = 'site' THEN
        IF TG_OP = 'INSERT' THEN
            NEW.created_by := session_user;
            NEW.created_at := now();
        ELSE
            NEW.created_by := OLD.created_by;
            NEW.created_at := OLD.created_at;
        END IF;
    ELSIF TG_TABLE_NAME = 'snapshot' THEN
        NEW.uploaded_by := session_user;
        NEW.uploaded_at := now();
    ELSIF TG_TABLE_NAME = 'configuration' THEN
        NEW.db_user := session_user;
        NEW.saved_at := now();
    ELSIF TG_TABLE_NAME = 'checkout' THEN
        NEW.db_user := session_user;
        -- The same holder checking out again keeps the time it took the site.
        IF TG_OP = 'INSERT' OR NEW.holder IS DISTINCT FROM OLD.holder THEN
            NEW.since := now();
        ELSE
            NEW.since := OLD.since;
        END IF;
    END IF;
    RETURN NEW;
END
$$;

CREATE TRIGGER site_stamp BEFORE INSERT OR UPDATE ON linnet.site
    FOR EACH ROW EXECUTE FUNCTION linnet.stamp_writer();
CREATE TRIGGER snapshot_stamp BEFORE INSERT OR UPDATE ON linnet.snapshot
    FOR EACH ROW EXECUTE FUNCTION linnet.stamp_writer();
CREATE TRIGGER configuration_stamp BEFORE INSERT OR UPDATE ON linnet.configuration
    FOR EACH ROW EXECUTE FUNCTION linnet.stamp_writer();
CREATE TRIGGER checkout_stamp BEFORE INSERT OR UPDATE ON linnet.checkout
    FOR EACH ROW EXECUTE FUNCTION linnet.stamp_writer();

-- One audit row for every row written. The function runs as the schema's
-- owner (SECURITY DEFINER), so the audit is written although no login may
-- write it; session_user stays the login that made the change.
CREATE FUNCTION linnet.audit_write() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    action text := lower(TG_OP) || ' ' || TG_TABLE_NAME;
    site text;
    detail text := '';
    host text := concat_ws(' ', nullif(current_setting('application_name', true), ''),
                           coalesce(host(inet_client_addr()), 'local'));
BEGIN
    IF TG_TABLE_NAME = 'site' THEN
        IF TG_OP = 'DELETE' THEN
            site := OLD.id;
            detail := OLD.name;
        ELSE
            site := NEW.id;
            detail := concat('name ', NEW.name, ', file ', NEW.file_name);
        END IF;
    ELSIF TG_TABLE_NAME = 'programming' THEN
        detail := CASE WHEN TG_OP = 'DELETE' THEN OLD.hash ELSE NEW.hash END;
    ELSIF TG_TABLE_NAME = 'snapshot' THEN
        IF TG_OP = 'DELETE' THEN
            site := OLD.site_id;
            detail := concat(OLD.direction, ' ', OLD.uid, ' of ', OLD.taken_at, ' by ', OLD.who);
        ELSE
            site := NEW.site_id;
            detail := concat(NEW.direction, ' ', NEW.uid, ' of ', NEW.taken_at, ' by ', NEW.who);
        END IF;
    ELSIF TG_TABLE_NAME = 'configuration' THEN
        IF TG_OP = 'DELETE' THEN
            site := OLD.site_id;
            detail := concat('version ', OLD.version);
        ELSE
            site := NEW.site_id;
            detail := concat('version ', NEW.version, ' of ', NEW.file_name, ' by ', NEW.saved_by);
        END IF;
    ELSIF TG_TABLE_NAME = 'checkout' THEN
        IF TG_OP = 'DELETE' THEN
            site := OLD.site_id;
            action := 'check in';
            detail := concat(OLD.holder, ' since ', OLD.since);
        ELSIF TG_OP = 'INSERT' THEN
            site := NEW.site_id;
            action := 'check out';
            detail := NEW.holder;
        ELSE
            site := NEW.site_id;
            IF NEW.holder IS DISTINCT FROM OLD.holder THEN
                action := 'take over';
                detail := concat(NEW.holder, ' took it from ', OLD.holder, ' (since ', OLD.since, ')');
            ELSE
                action := 'check out';
                detail := NEW.holder;
            END IF;
        END IF;
    END IF;
    INSERT INTO linnet.audit (db_user, host, action, site_id, detail)
        VALUES (session_user, host, action, site, detail);
    RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION linnet.audit_write() FROM PUBLIC;

CREATE TRIGGER site_audit AFTER INSERT OR UPDATE OR DELETE ON linnet.site
    FOR EACH ROW EXECUTE FUNCTION linnet.audit_write();
CREATE TRIGGER programming_audit AFTER INSERT OR UPDATE OR DELETE ON linnet.programming
    FOR EACH ROW EXECUTE FUNCTION linnet.audit_write();
CREATE TRIGGER snapshot_audit AFTER INSERT OR UPDATE OR DELETE ON linnet.snapshot
    FOR EACH ROW EXECUTE FUNCTION linnet.audit_write();
CREATE TRIGGER configuration_audit AFTER INSERT OR UPDATE OR DELETE ON linnet.configuration
    FOR EACH ROW EXECUTE FUNCTION linnet.audit_write();
CREATE TRIGGER checkout_audit AFTER INSERT OR UPDATE OR DELETE ON linnet.checkout
    FOR EACH ROW EXECUTE FUNCTION linnet.audit_write();

-- What each role may do. Only the owner alters the schema; no role may change
-- or remove a snapshot, a programming or the audit trail, except that an
-- administrator may correct snapshots and programmings. Nobody but the
-- triggers writes the audit trail.
REVOKE ALL ON SCHEMA linnet FROM PUBLIC;
GRANT USAGE ON SCHEMA linnet TO linnet_technician, linnet_office, linnet_admin;
GRANT SELECT ON linnet.site, linnet.programming, linnet.snapshot, linnet.configuration, linnet.checkout,
    linnet.audit, linnet.linnet_migration TO linnet_technician, linnet_office, linnet_admin;

GRANT INSERT ON linnet.site, linnet.programming, linnet.snapshot, linnet.configuration, linnet.checkout
    TO linnet_technician;
GRANT UPDATE (name, file_name) ON linnet.site TO linnet_technician;
GRANT UPDATE ON linnet.configuration, linnet.checkout TO linnet_technician;
GRANT DELETE ON linnet.checkout TO linnet_technician;
GRANT USAGE ON SEQUENCE linnet.snapshot_number_seq TO linnet_technician, linnet_admin;

GRANT INSERT, UPDATE, DELETE ON linnet.site, linnet.programming, linnet.snapshot, linnet.configuration,
    linnet.checkout TO linnet_admin;

-- A technician releases only the check-outs taken under its own login; an
-- administrator clears anyone's. Taking a site over is an UPDATE, open to
-- every technician and recorded in the audit trail.
ALTER TABLE linnet.checkout ENABLE ROW LEVEL SECURITY;
CREATE POLICY checkout_read ON linnet.checkout FOR SELECT USING (true);
CREATE POLICY checkout_take ON linnet.checkout FOR INSERT WITH CHECK (true);
CREATE POLICY checkout_take_over ON linnet.checkout FOR UPDATE USING (true) WITH CHECK (true);
CREATE POLICY checkout_release_own ON linnet.checkout FOR DELETE TO linnet_technician
    USING (db_user = session_user);
CREATE POLICY checkout_release_any ON linnet.checkout FOR DELETE TO linnet_admin USING (true);
