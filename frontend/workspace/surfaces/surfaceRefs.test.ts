import { describe, expect, it } from 'vitest';
import {
  agentActionSurfaceId,
  automationSurfaceId,
  isAutomationSurface,
  isResourcePanelKey,
  isTurnContextSurface,
  isWorkspaceSurfaceId,
  parseAgentSurface,
  parseAppSurface,
  parseAutomationSurface,
  parseParameterTableSurface,
  parseReconciliationSurface,
  parseScheduledSurface,
} from './surfaceRefs';

const ID = '0f8fad5b-d9cb-469f-a165-70867728950e';
const UPPER_ID = ID.toUpperCase();

describe('surface reference validation sets', () => {
  it.each([
    // ref, workspace surface, agent action, turn context
    ['map', true, true, true],
    ['sources', true, false, false],
    ['documents', true, false, true],
    [`automation:${UPPER_ID}`, true, true, true],
    ['automation:abc', false, false, true],
    ['app:aa:1', true, true, true],
    ['app:', false, false, true],
    [`parameter-table:${ID}`, true, true, true],
    [`agent:${ID}`, true, false, false],
    ['agent:writer', false, false, false],
    [`scheduled:${ID}`, true, true, true],
    ['scheduled:weekly', false, false, true],
    ['plan:p1', true, true, true],
    ['plan:p1:v12', true, true, true],
    ['plan:p 1', true, false, true],
    ['plan:p1:v123456789', true, false, true],
    [`source:${ID}`, true, false, false],
    [`source:artifact:${ID}`, true, false, false],
    [`source:other:${ID}`, false, false, false],
    [`document:${ID}`, true, false, true],
    [`recon:${ID}:node_1`, true, true, true],
    [`recon:${ID}:node 1`, false, false, true],
    [`RECON:${ID}:node_1`, false, false, false],
    [`recon:${ID}:${'n'.repeat(129)}`, false, false, true],
    ['Map', false, false, false],
    ['unknown:x', false, false, false],
  ])('%s', (ref, workspace, agentAction, turnContext) => {
    expect(isWorkspaceSurfaceId(ref)).toBe(workspace);
    expect(agentActionSurfaceId(ref)).toBe(agentAction ? ref : null);
    expect(isTurnContextSurface(ref)).toBe(turnContext);
  });

  it('refuses values that are not texts', () => {
    for (const value of [null, undefined, 7, ['map'], { surface: 'map' }]) {
      expect(isWorkspaceSurfaceId(value)).toBe(false);
      expect(agentActionSurfaceId(value)).toBeNull();
    }
  });

  it.each([
    ['app:aa:1', true],
    [`documents:${ID}`, true],
    ['parameter-table:x', true],
    ['plan:x', false],
    ['app:a b', false],
    ['app:a/b', false],
    ['app:a?b', false],
    ['app:a#b', false],
    ['app:', false],
    [`app:${'x'.repeat(252)}`, true],
    [`app:${'x'.repeat(253)}`, false],
  ])('resource panel key %s', (key, accepted) => {
    expect(isResourcePanelKey(key)).toBe(accepted);
  });
});

describe('surface reference parsers and builders', () => {
  it('lower-cases automation ids and nothing else', () => {
    expect(parseAutomationSurface(`automation:${UPPER_ID}`)).toBe(ID);
    expect(automationSurfaceId(UPPER_ID)).toBe(`automation:${ID}`);
    expect(automationSurfaceId('not-a-uuid')).toBeNull();
    expect(parseParameterTableSurface(`parameter-table:${UPPER_ID}`)).toBe(UPPER_ID);
    expect(parseReconciliationSurface(`recon:${UPPER_ID}:n-1`)).toEqual({ automationId: UPPER_ID, nodeId: 'n-1' });
  });

  it('reads the identifier after the kind', () => {
    expect(parseAppSurface('app:aa:x:y')).toBe('aa:x:y');
    expect(parseAppSurface('app:')).toBeNull();
    expect(parseAgentSurface('agent:writer')).toBe('writer');
    expect(parseScheduledSurface('scheduled:')).toBe('');
    expect(parseScheduledSurface('schedule:x')).toBeNull();
  });

  it('counts the map as an automation surface', () => {
    expect(isAutomationSurface('map')).toBe(true);
    expect(isAutomationSurface(`automation:${ID}`)).toBe(true);
    expect(isAutomationSurface('automation:x')).toBe(false);
  });
});
