import { describe, expect, it } from 'vitest';
import type { DisplayPart, ToolCallPart } from '../../chat/contracts';
import type { Connection } from './connectionRecords';
import {
  CONNECTION_REQUEST_START,
  connectedConnection,
  connectionRequestOf,
  formConnected,
  readConnectionRequest,
  suggestedFields,
  type ConnectionRequest,
} from './connectionRequest';

const SFTP = {
  id: 'sftp',
  name: 'SFTP server',
  authentication: [
    { id: 'password', kind: 'credentials' },
    { id: 'ssh_key', kind: 'credentials' },
  ],
  fields: [{ name: 'host', label: 'Host' }],
};

function call(request: unknown, fields: Partial<ToolCallPart> = {}): ToolCallPart {
  return {
    type: 'tool-call',
    toolCallId: 'call',
    toolName: 'request_connection',
    args: { label: 'Connection form shown' },
    argsText: '',
    isError: false,
    result: { label: 'Connection form shown', response: { type: 'connection-request', request } },
    ...fields,
  };
}

const request = (fields: Record<string, unknown>) => ({ connector: SFTP, reason: 'To read the statements', name: 'Bank SFTP', ...fields });

describe('connectionRequestOf', () => {
  it('reads the last successful call that answered a request', () => {
    const parts: DisplayPart[] = [
      call(request({ name: 'First' })),
      call(request({ name: 'Second' })),
      call(request({ name: 'Failed' }), { isError: true }),
      call(request({ name: 'Running' }), { result: undefined }),
      { ...call(null), result: { label: 'x', response: { type: 'other', request: request({ name: 'Other' }) } } },
      { ...call(null), toolName: 'list_connections' },
      { type: 'text', text: 'Fill in the form.' },
    ];
    expect(connectionRequestOf(parts)).toMatchObject({ proposedName: 'Second', name: 'second', reason: 'To read the statements' });
  });

  it('reads a request from the structured content of the answer', () => {
    const part: ToolCallPart = { ...call(null), result: { label: 'x', response: { structuredContent: { type: 'connection-request', request: request({}) } } } };
    expect(connectionRequestOf([part])?.connector.name).toBe('SFTP server');
  });

  it('has none without a call, or when the request names no connector', () => {
    expect(connectionRequestOf([{ type: 'text', text: 'Done' }])).toBeNull();
    expect(connectionRequestOf([call({ name: 'x' })])).toBeNull();
  });
});

describe('readConnectionRequest', () => {
  it.each([
    ['the listed methods, the proposal first in the form', { authenticationIds: ['ssh_key', 'password'] }, 'ssh_key', ['ssh_key', 'password']],
    ['the one proposed method', { authenticationId: 'password' }, 'password', ['password']],
    ['the proposal beside a list', { authenticationId: 'password', authenticationIds: ['ssh_key', 'password'] }, 'password', ['ssh_key', 'password']],
    ['every method of the connector without either', {}, undefined, ['password', 'ssh_key']],
  ])('takes %s', (_case, fields, proposed, methods) => {
    const read = readConnectionRequest(request(fields));
    expect(read?.authenticationId).toBe(proposed);
    expect(read?.authenticationIds).toEqual(methods);
  });

  it('keeps proposed values as text and suggests the name and each of them', () => {
    const read = readConnectionRequest(request({ values: { host: 'sftp.bank.example', port: 22, passive: true, nested: { a: 1 } } }));
    expect(read?.values).toEqual({ host: 'sftp.bank.example', port: '22', passive: 'true' });
    expect(read && suggestedFields(read)).toEqual(['name', 'host', 'port', 'passive']);
  });
});

describe('connectedConnection', () => {
  const asked = readConnectionRequest(request({ name: ' Bank SFTP ', authenticationIds: ['password'] })) as ConnectionRequest;
  const working: Connection = { id: 'c-1', name: 'bank_sftp', connector: 'sftp', authenticationId: 'password', status: 'ok' };

  it.each<[string, Partial<Connection>, boolean]>([
    ['the same alias, connector and method, working', {}, true],
    ['another name', { name: 'bank_sftp_2' }, false],
    ['the name as typed, not its alias', { name: 'Bank SFTP' }, false],
    ['a connection that is not working', { status: 'error' }, false],
    ['an untested connection', { status: 'untested' }, false],
    ['another connector', { connector: 's3' }, false],
    ['a method the request does not take', { authenticationId: 'ssh_key' }, false],
  ])('%s', (_case, change, matches) => {
    const other: Connection = { id: 'c-0', name: 'payroll', connector: 'sftp', authenticationId: 'password', status: 'ok' };
    expect(connectedConnection(asked, [other, { ...working, ...change }])).toEqual(matches ? { ...working, ...change } : null);
  });

  it('matches nothing for a name without letters or digits', () => {
    const nameless = readConnectionRequest(request({ name: '***' })) as ConnectionRequest;
    expect(connectedConnection(nameless, [{ ...working, name: '' }])).toBeNull();
  });
});

describe('formConnected', () => {
  const connection: Connection = { id: 'c-9', name: 'bank_sftp', connector: 'sftp', authenticationId: 'password', status: 'ok' };

  it('shows the connection and sends the follow-up once', () => {
    const first = formConnected(CONNECTION_REQUEST_START, connection, false);
    expect(first).toEqual({ flow: { connected: connection, followUpSent: true }, sendFollowUp: true });
    expect(formConnected(first.flow, connection, false).sendFollowUp).toBe(false);
  });

  it('sends nothing while the thread runs, and shows the connection all the same', () => {
    expect(formConnected(CONNECTION_REQUEST_START, connection, true)).toEqual({ flow: { connected: connection, followUpSent: false }, sendFollowUp: false });
  });
});
