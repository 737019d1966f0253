// The organization's connections and the kinds of connection it can create, as the connections
// API sends them, read leniently at the boundary, and the alias that automations use as a
// connection's name.
import { fieldsOf, isFilledText, isText, readList } from '../../platform/records';

/** One connection of the organization; only the fields the client reads are kept. */
export interface Connection {
  id: string;
  /** The alias by which automations refer to it. */
  name: string;
  /** The connector's id, such as "sftp" or "http_endpoint". */
  connector: string;
  authenticationId: string;
  /** "ok", "error", "untested" or "revoked". */
  status: string;
}

export interface ConnectorAuthentication {
  id: string;
  kind: string;
}

export interface ConnectorField {
  name: string;
  label: string;
  kind: string;
  secret: boolean;
  placeholder: string;
  help: string;
  /** The methods the field belongs to; empty: all of them. */
  authentication: string[];
}

/** One kind of connection the organization can create. */
export interface ConnectorDefinition {
  id: string;
  name: string;
  description: string;
  authentication: ConnectorAuthentication[];
  fields: ConnectorField[];
}

export const CONNECTION_ALIAS_MAX_LENGTH = 80;

/**
 * The alias of a typed connection name: lower case, each run of characters other than a-z and 0-9
 * one "_", no "_" at either end, "c_" before a leading digit, at most 80 characters. Empty when the
 * name has no letter or digit.
 */
export function connectionAlias(name: string): string {
  const alias = name
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '_')
    .replace(/^_+|_+$/g, '');
  return (/^[0-9]/.test(alias) ? `c_${alias}` : alias).slice(0, CONNECTION_ALIAS_MAX_LENGTH);
}

export function readConnection(value: unknown): Connection | null {
  const { id, name, connector, authenticationId, status } = fieldsOf(value);
  if (!isFilledText(id) || !isText(name)) return null;
  return {
    id,
    name,
    connector: isText(connector) ? connector : '',
    authenticationId: isText(authenticationId) ? authenticationId : '',
    status: isText(status) ? status : '',
  };
}

function readAuthentication(value: unknown): ConnectorAuthentication | null {
  const { id, kind } = fieldsOf(value);
  return isFilledText(id) ? { id, kind: isText(kind) ? kind : '' } : null;
}

function readField(value: unknown): ConnectorField | null {
  const fields = fieldsOf(value);
  if (!isFilledText(fields.name)) return null;
  const text = (field: unknown) => (isText(field) ? field : '');
  return {
    name: fields.name,
    label: isFilledText(fields.label) ? fields.label : fields.name,
    kind: text(fields.kind),
    secret: fields.secret === true,
    placeholder: text(fields.placeholder),
    help: text(fields.help),
    authentication: readList(fields.authentication, (id) => (isFilledText(id) ? id : null)),
  };
}

export function readConnectorDefinition(value: unknown): ConnectorDefinition | null {
  const fields = fieldsOf(value);
  if (!isFilledText(fields.id)) return null;
  return {
    id: fields.id,
    name: isFilledText(fields.name) ? fields.name : fields.id,
    description: isText(fields.description) ? fields.description : '',
    authentication: readList(fields.authentication, readAuthentication),
    fields: readList(fields.fields, readField),
  };
}
