// Each organization's connections, as the connections list answers them, with a failure switch.
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeConnection {
  id: string;
  name: string;
  connector: string;
  authenticationId: string;
  status: 'ok' | 'error' | 'untested' | 'revoked';
  config?: Record<string, unknown>;
  secretFields?: string[];
}

export class FakeConnections implements FakeServerArea {
  /** Connections by organization id. */
  readonly byOrganization = new Map<string, FakeConnection[]>();
  /** While set, the list answers 500. */
  failing = false;
  reads = 0;

  add(organizationId: string, connection: FakeConnection): void {
    this.byOrganization.set(organizationId, [...(this.byOrganization.get(organizationId) ?? []), connection]);
  }

  install(server: FakeServer): void {
    server.route('GET', '/organizations/connections', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      this.reads += 1;
      if (this.failing) return apiError(500, 'INTERNAL_ERROR', 'The connections are unavailable');
      const connections = this.byOrganization.get(session.activeOrganizationId ?? '') ?? [];
      return json({ connections: connections.map((connection) => ({ config: {}, secretFields: [], lastError: null, ...connection })) });
    });
  }
}
