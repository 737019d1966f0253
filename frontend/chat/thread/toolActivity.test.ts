import { beforeAll, describe, expect, it } from 'vitest';
import { i18n } from '../../platform/i18n';
import { chatActivityTextsFor } from './chatActivityTexts';
import { AUTHORIZATION_PENDING_SUMMARY, toolActivityLabel, toolGroupHeadline, toolIconKind, type ToolActivityInput } from './toolActivity';
import { loadEveryUiLanguage } from '../../testing/uiLanguages';

beforeAll(loadEveryUiLanguage);

const idle = { running: false, failed: false, stopped: false };
const running = { running: true, failed: false, stopped: false };

describe('the label of a tool call', () => {
  const cases: { name: string; activity: ToolActivityInput; language?: string; expected: string }[] = [
    { name: 'a stopped call', activity: { toolName: 'read_document', ...idle, stopped: true, label: 'Own' }, expected: 'Action stopped' },
    { name: 'a call waiting for authorization', activity: { toolName: 'save_automation_version', ...idle, summary: AUTHORIZATION_PENDING_SUMMARY }, expected: 'Awaiting approval' },
    { name: 'a failed call on a file', activity: { toolName: 'read_document', ...idle, failed: true, target: { kind: 'file', name: 'Q1.pdf' } }, expected: 'Could not complete the action on “Q1.pdf”.' },
    { name: 'a failed call on one file of a files target', activity: { toolName: 'load_files_to_automations', ...idle, failed: true, target: { kind: 'files', count: 1 } }, expected: 'Could not complete the action on 1 file.' },
    { name: 'running with a file target: the target text', activity: { toolName: 'read_project_document', ...running, target: { kind: 'file', name: 'Ledger.xlsx' }, label: 'Own' }, expected: 'Reading “Ledger.xlsx”' },
    { name: 'finished with a file target', activity: { toolName: 'read_document', ...idle, target: { kind: 'file', name: 'Q1.pdf' } }, expected: 'Pages of “Q1.pdf” read' },
    { name: 'a files target where the tool names one file falls back', activity: { toolName: 'read_project_document', ...running, target: { kind: 'files', count: 3 } }, language: 'es', expected: 'Leyendo documento del proyecto' },
    { name: 'a file target where the tool counts files falls back', activity: { toolName: 'set_file_destination', ...running, target: { kind: 'file', name: 'a.csv' } }, expected: 'Choosing where the file goes' },
    { name: 'a files target counted', activity: { toolName: 'set_file_destination', ...idle, target: { kind: 'files', count: 4 } }, expected: 'Destination of 4 files set' },
    { name: 'a name of control characters only counts as no target', activity: { toolName: 'read_project_document', ...running, target: { kind: 'file', name: '\u0001\u0002\n' } }, expected: 'Reading project document' },
    { name: 'control characters are removed from the name', activity: { toolName: 'search_document', ...idle, target: { kind: 'file', name: 'Q1\u0007.pdf' } }, expected: '“Q1.pdf” searched' },
    { name: 'an unknown tool finished', activity: { toolName: 'brand_new_tool', ...idle }, expected: 'Action completed' },
    { name: 'an unknown tool running in Italian', activity: { toolName: 'brand_new_tool', ...running, label: 'Own' }, language: 'it', expected: 'Azione in corso' },
    { name: 'in English the call’s own label wins over the table', activity: { toolName: 'describe_automation', ...idle, label: 'Graph of “Invoices” read' }, expected: 'Graph of “Invoices” read' },
    { name: 'in Portuguese the table wins over the own label', activity: { toolName: 'describe_automation', ...idle, label: 'Graph read' }, language: 'pt', expected: 'Grafo da automação lido' },
    { name: 'the alias reads the texts of the tool it stands for', activity: { toolName: 'apply_automation_plan', ...running }, expected: 'Saving the new version' },
    { name: 'the other alias', activity: { toolName: 'get_automation_production', ...idle }, language: 'es', expected: 'Versión activa comprobada' },
  ];
  it.each(cases)('$name', ({ activity, language = 'en', expected }) => {
    expect(toolActivityLabel(activity, language)).toBe(expected);
  });

  it('has both texts for every tool in every language, and target pairs for the same nine tools', () => {
    const englishTools = i18n.getResourceBundle('en', 'chatTools') as Record<string, Record<string, string>>;
    expect(Object.keys(englishTools)).toHaveLength(122);
    const withTargets = Object.keys(englishTools).filter((name) => englishTools[name]?.runningTarget !== undefined);
    expect(withTargets).toHaveLength(9);
    for (const language of ['en', 'es', 'it', 'pt']) {
      for (const name of Object.keys(englishTools)) {
        const label = toolActivityLabel({ toolName: name, ...idle }, language);
        expect(label, `${language} ${name}`).not.toBe(chatActivityTextsFor(language).activity.actionCompleted);
      }
    }
  });
});

describe('the icon kind of a tool', () => {
  it.each([
    ['list_agents', 'agent'],
    ['agent', 'agent'],
    ['get_agent_usage', 'agent'],
    ['list_apps', 'app'],
    ['open_surface', 'app'],
    ['observe_app_ui', 'app'],
    ['create_parameter_table', 'parameter-table'],
    ['read_node_data', 'data'],
    ['list_datasets', 'data'],
    ['read_project_document', 'file'],
    ['get_node_docs', 'file'],
    ['list_session_sources', 'file'],
    ['create_project', 'project'],
    ['get_workspace_state', 'project'],
    ['save_task_plan', 'task'],
    ['ask_user_question', 'task'],
    ['propose', 'task'],
    ['describe_automation', 'workflow'],
    ['retry_automation_delivery', 'workflow'],
    ['test_connection', 'tool'],
    ['management_tool', 'tool'],
    ['reagents_check', 'tool'],
  ])('%s: %s', (name, kind) => {
    expect(toolIconKind(name)).toBe(kind);
  });
});

describe('the headline of a group of calls', () => {
  const call = (toolName: string, extra: Partial<ToolActivityInput> = {}): ToolActivityInput => ({ toolName, ...idle, ...extra });
  it.each([
    { name: 'no calls', activities: [], expected: '0 agent actions' },
    { name: 'a running call: the last running one', activities: [call('describe_automation', running), call('list_automations', running), call('compile_automation')], expected: 'Listing automations' },
    { name: 'repeats in a row merge with their count', activities: [call('read_document'), call('read_document'), call('list_automations')], expected: 'Document pages read ×2 · Automations listed' },
    {
      name: 'only the last three labels are kept',
      activities: [call('list_apps'), call('get_app'), call('get_app'), call('list_agents'), call('create_agent')],
      expected: 'App read ×2 · Agents listed · Agent created',
    },
    { name: 'repeats apart are not merged', activities: [call('get_app'), call('list_apps'), call('get_app')], expected: 'App read · Apps listed · App read' },
  ])('$name', ({ activities, expected }) => {
    expect(toolGroupHeadline(activities, 'en')).toBe(expected);
  });
});

describe('the chat activity texts', () => {
  it('keeps one bundle per language, English for an unknown one', () => {
    expect(chatActivityTextsFor('es')).toBe(chatActivityTextsFor('es'));
    expect(chatActivityTextsFor('xx')).toBe(chatActivityTextsFor('en'));
    expect(chatActivityTextsFor('es')).not.toBe(chatActivityTextsFor('en'));
    expect(chatActivityTextsFor('it').activity.actionStopped).toBe('Azione interrotta');
  });

  it('translates the three known risk levels and leaves any other as it is', () => {
    const texts = chatActivityTextsFor('es');
    expect(texts.activity.approvalRisk('high')).toBe('Riesgo: alto');
    expect(texts.activity.approvalRisk('critical')).toBe('Riesgo: critical');
  });

  it('replaces each known consequence sentence and keeps the rest of the text', () => {
    const text =
      "This action can change project data and may trigger downstream effects. Ask first. Files a feedback report for the Quarlent team with this chat's context. It does not change project data.";
    expect(chatActivityTextsFor('pt').authorizationConsequence(text)).toBe(
      'Esta ação pode alterar dados do projeto e desencadear efeitos posteriores. Ask first. Envia um relatório de feedback à equipe da Quarlent com o contexto deste chat. Não altera dados do projeto.',
    );
    expect(chatActivityTextsFor('en').authorizationConsequence(text)).toBe(text);
    expect(chatActivityTextsFor('it').authorizationConsequence('Something else entirely.')).toBe('Something else entirely.');
  });

  it('counts shown items and the agent actions in the language', () => {
    expect(chatActivityTextsFor('en').toolResponse.showing(20, 57)).toBe('Showing 20 of 57.');
    expect(chatActivityTextsFor('pt').activity.agentAction(1)).toBe('1 ação do agente');
  });
});
