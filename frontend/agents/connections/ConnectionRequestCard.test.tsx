import { fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import type { ConnectionFormProps } from './ConnectionForm';
import type { Connection } from './connectionRecords';
import { readConnectionRequest, type ConnectionRequest } from './connectionRequest';
import { ConnectionRequestCardView } from './ConnectionRequestCard';

const request = readConnectionRequest({
  connector: { id: 'sftp', name: 'SFTP server', authentication: [{ id: 'password', kind: 'credentials' }] },
  reason: 'I need it to read the bank statements.',
  name: 'Bank SFTP',
  authenticationId: 'password',
  values: { host: 'sftp.bank.example' },
}) as ConnectionRequest;

const made: Connection = { id: 'c/9', name: 'bank_sftp', connector: 'sftp', authenticationId: 'password', status: 'untested' };
const formProps: ConnectionFormProps[] = [];

// The form as the card receives it: one button that reports the saved connection (twice, to see
// that the card asks the agent only once).
function FakeForm(props: ConnectionFormProps) {
  formProps.push(props);
  return (
    <button type="button" onClick={() => [1, 2].forEach(() => props.onConnected(made))}>
      Connect {props.connector.name}
    </button>
  );
}

vi.mock('./connectionFormOnDemand', () => ({ ConnectionFormOnDemand: (props: ConnectionFormProps) => FakeForm(props) }));

function renderCard(connections: readonly Connection[] | null, running = false) {
  const onFollowUp = vi.fn();
  render(
    <MemoryRouter>
      <ConnectionRequestCardView request={request} connections={connections} isThreadRunning={() => running} onFollowUp={onFollowUp} />
    </MemoryRouter>,
  );
  return onFollowUp;
}

describe('the connection request card', () => {
  it('shows a working connection of the request as connected, with its link', () => {
    renderCard([{ id: 'c 1', name: 'bank_sftp', connector: 'sftp', authenticationId: 'password', status: 'ok' }]);
    const card = screen.getByRole('region', { name: 'Connection request' });
    expect(card).toHaveTextContent('bank_sftpconnected · encrypted in your organization');
    expect(screen.getByRole('link', { name: 'See in My integrations' })).toHaveAttribute('href', '/connections/mine?id=c%201');
    expect(screen.queryByRole('button', { name: /Connect/ })).toBeNull();
  });

  it('shows nothing while the connections load', () => {
    renderCard(null);
    expect(screen.queryByRole('region')).toBeNull();
  });

  it('offers the compact form filled with the proposal, and once it connects asks the agent once to go on', () => {
    formProps.length = 0;
    const onFollowUp = renderCard([{ ...made, status: 'ok', connector: 's3' }]);
    expect(screen.getByText('SFTP server')).toBeInTheDocument();
    expect(screen.getByText('I need it to read the bank statements.')).toBeInTheDocument();
    expect(screen.getByText('Quarlent secure form')).toBeInTheDocument();
    expect(formProps.at(-1)).toMatchObject({
      isCompact: true,
      initialName: 'Bank SFTP',
      initialAuthenticationId: 'password',
      initialValues: { host: 'sftp.bank.example' },
      suggested: ['name', 'host'],
      testIdPrefix: 'connection-request-form',
    });
    fireEvent.click(screen.getByRole('button', { name: 'Connect SFTP server' }));
    expect(onFollowUp.mock.calls).toEqual([['Done, I connected bank_sftp in the secure form. Continue with what we were doing.']]);
    expect(screen.getByTestId('connection-request-connected')).toHaveTextContent('bank_sftp');
    expect(screen.getByRole('link', { name: 'See in My integrations' })).toHaveAttribute('href', '/connections/mine?id=c%2F9');
  });

  it('sends no follow-up when the form connects while the thread runs', () => {
    const onFollowUp = renderCard([], true);
    fireEvent.click(screen.getByRole('button', { name: 'Connect SFTP server' }));
    expect(onFollowUp).not.toHaveBeenCalled();
    expect(screen.getByTestId('connection-request-connected')).toBeInTheDocument();
  });
});
