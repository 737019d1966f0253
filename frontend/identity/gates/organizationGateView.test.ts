import { describe, expect, it } from 'vitest';
import { organizationGateView, type OrganizationGateInputs, type OrganizationGateView } from './organizationGateView';

const READ: OrganizationGateInputs = {
  settled: true,
  failed: false,
  pending: false,
  activeOrganizationId: null,
  minimumElapsed: true,
  organizationIds: [],
  setupBusy: false,
  setupErrorText: null,
};

describe('organization gate screen', () => {
  it.each<[string, Partial<OrganizationGateInputs>, OrganizationGateView]>([
    ['reads still running', { settled: false }, { screen: 'loading', activateOnly: null, pageBehind: null }],
    ['a first read failed', { failed: true }, { screen: 'read-failed' }],
    ['an active organization, after the minimum time', { activeOrganizationId: 'o1' }, { screen: 'preparation', organizationId: 'o1' }],
    [
      'an active organization, before the minimum time: its page renders behind the screen',
      { activeOrganizationId: 'o1', minimumElapsed: false },
      { screen: 'loading', activateOnly: null, pageBehind: 'o1' },
    ],
    [
      'an active organization read again before the minimum time',
      { activeOrganizationId: 'o1', minimumElapsed: false, pending: true },
      { screen: 'loading', activateOnly: null, pageBehind: 'o1' },
    ],
    ['the only organization is activated without asking', { organizationIds: ['o1'] }, { screen: 'loading', activateOnly: 'o1', pageBehind: null }],
    ['not while a step runs', { organizationIds: ['o1'], setupBusy: true }, { screen: 'loading', activateOnly: null, pageBehind: null }],
    ['not while the stores read', { organizationIds: ['o1'], pending: true }, { screen: 'loading', activateOnly: null, pageBehind: null }],
    ['its activation failed', { organizationIds: ['o1'], setupErrorText: 'failed' }, { screen: 'retry-only', organizationId: 'o1' }],
    ['several organizations', { organizationIds: ['o1', 'o2'] }, { screen: 'chooser' }],
    ['none', {}, { screen: 'create' }],
  ])('%s', (_name, inputs, expected) => {
    expect(organizationGateView({ ...READ, ...inputs })).toEqual(expected);
  });
});
