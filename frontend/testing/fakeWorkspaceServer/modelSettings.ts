// Each organization's model policy: the providers with their status, the models with whether they
// are enabled and configurable, and the default. Admins and owners may change it; the default must
// be among the enabled models, and only configurable models may be named.
import type { FakeAuthService } from './auth';
import { apiError, json, readBody, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeModelProvider {
  provider: string;
  label: string;
  status: string;
}

export interface FakeModelSetting {
  id: string;
  label: string;
  provider: string;
  providerLabel: string;
  enabled: boolean;
  configurable: boolean;
}

export interface FakeModelPolicy {
  defaultModelId: string;
  providers: FakeModelProvider[];
  models: FakeModelSetting[];
}

type ModelSettingsServer = FakeServer & { readonly auth: FakeAuthService };

/** The policy every organization starts with. */
export function defaultModelPolicy(): FakeModelPolicy {
  return {
    defaultModelId: 'northwind-large',
    providers: [
      { provider: 'northwind', label: 'Northwind AI', status: 'connected' },
      { provider: 'globex', label: 'Globex Models', status: 'not_configured' },
    ],
    models: [
      { id: 'northwind-large', label: 'Northwind Large', provider: 'northwind', providerLabel: 'Northwind AI', enabled: true, configurable: true },
      { id: 'northwind-small', label: 'Northwind Small', provider: 'northwind', providerLabel: 'Northwind AI', enabled: true, configurable: true },
      { id: 'northwind-reasoner', label: 'Northwind Reasoner', provider: 'northwind', providerLabel: 'Northwind AI', enabled: false, configurable: true },
      { id: 'globex-one', label: 'Globex One', provider: 'globex', providerLabel: 'Globex Models', enabled: false, configurable: false },
    ],
  };
}

const MANAGING_ROLES = ['admin', 'owner'];

export class FakeModelSettings implements FakeServerArea {
  /** Policies by organization id; an organization without one has `defaultModelPolicy`. */
  readonly policies = new Map<string, FakeModelPolicy>();

  policyOf(organizationId: string): FakeModelPolicy {
    let policy = this.policies.get(organizationId);
    if (!policy) {
      policy = defaultModelPolicy();
      this.policies.set(organizationId, policy);
    }
    return policy;
  }

  install(server: ModelSettingsServer): void {
    const canManage = (organizationId: string, userId: string) =>
      (server.auth.memberOf(organizationId, userId)?.role ?? '').split(',').some((role) => MANAGING_ROLES.includes(role.trim()));

    server.route('GET', '/organizations/model-settings', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const organizationId = session.activeOrganizationId;
      if (organizationId === null || !server.auth.memberOf(organizationId, session.userId)) return apiError(403, 'FORBIDDEN', 'No active organization');
      return json({ canManage: canManage(organizationId, session.userId), ...this.policyOf(organizationId) });
    });

    server.route('PUT', '/organizations/model-settings', ({ session, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const organizationId = session.activeOrganizationId;
      if (organizationId === null || !canManage(organizationId, session.userId)) {
        return apiError(403, 'FORBIDDEN', 'Only an organization admin can change the model policy');
      }
      const policy = this.policyOf(organizationId);
      const fields = readBody(body);
      const enabled = fields?.enabledModelIds;
      const defaultModelId = fields?.defaultModelId;
      if (!Array.isArray(enabled) || !enabled.every((id) => typeof id === 'string') || typeof defaultModelId !== 'string') {
        return apiError(400, 'INVALID_REQUEST', 'enabledModelIds and defaultModelId are required');
      }
      const configurable = (id: string) => policy.models.some((model) => model.id === id && model.configurable);
      const unknown = enabled.find((id) => !configurable(id));
      if (unknown !== undefined) return apiError(400, 'MODEL_NOT_CONFIGURABLE', `The model ${unknown} cannot be configured`);
      if (!enabled.includes(defaultModelId)) return apiError(400, 'DEFAULT_NOT_ENABLED', 'The default model must be enabled');
      for (const model of policy.models) if (model.configurable) model.enabled = enabled.includes(model.id);
      policy.defaultModelId = defaultModelId;
      return json({ ok: true });
    });
  }
}
