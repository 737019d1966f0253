import { describe, expect, it } from 'vitest';
import { collectPromptVariables, domainVariableOptions, fillPromptVariables, parsePromptVariables, planPromptInsertion, systemPromptValues } from './promptVariables';

const system = systemPromptValues({ date: '15/12/2026', userName: ' Ana ', organizationName: 'Acme', projectName: null });

describe('prompt variables', () => {
  it('reads a name with white space and a help text', () => {
    expect(collectPromptVariables('For {{ customer-name | Name on the invoice }}.')).toEqual([{ name: 'customer-name', kind: 'text', help: 'Name on the invoice' }]);
  });

  it('asks a repeated variable once, with the first help given', () => {
    expect(collectPromptVariables('{{a}} {{a|First}} {{a|Second}}')).toEqual([{ name: 'a', kind: 'text', help: 'First' }]);
  });

  it('leaves an invalid variable in the text as written', () => {
    expect(parsePromptVariables('{{Customer}}')[0]?.error).toBe('invalid-name');
    expect(fillPromptVariables('Dear {{Customer}}, {{user}}', system)).toBe('Dear {{Customer}}, Ana');
  });

  it.each([
    [100, null],
    [101, 'help-too-long'],
  ])('a help of %i characters gives %s', (length, error) => {
    expect(parsePromptVariables(`{{x|${'h'.repeat(length)}}}`)[0]?.error).toBe(error);
  });

  it('inserts a prompt with only system variables at once, the project empty outside one', () => {
    expect(planPromptInsertion('On {{date}} for {{project}}.', system)).toEqual({ mode: 'direct', text: 'On 15/12/2026 for .' });
  });

  it('asks domain and text variables, offering automations only for a reconciliation', () => {
    const plan = planPromptInsertion('{{reconciliation}} {{dataset}} {{customer-name|Who is it for?}} {{org}}', system);
    expect(plan.mode === 'ask' ? plan.asked.map((variable) => [variable.name, variable.kind]) : plan).toEqual([
      ['reconciliation', 'domain'],
      ['dataset', 'domain'],
      ['customer-name', 'text'],
    ]);
    const automations = [{ id: 'a1', name: 'Bank match' }];
    expect(domainVariableOptions({ name: 'reconciliation' }, { automations })).toEqual(automations);
    expect(domainVariableOptions({ name: 'reconciliation' }, { automations: [] })).toBeNull();
    expect(domainVariableOptions({ name: 'dataset' }, { automations })).toBeNull();
  });
});
