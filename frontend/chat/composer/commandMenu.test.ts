import { describe, expect, it } from 'vitest';
import { promptContextForProject } from './promptContext';
import {
  commandMenuItems,
  findPromptBody,
  generalComposerCommands,
  projectComposerCommands,
  promptCommandItems,
  removeCommandToken,
  removeOtherSkillMentions,
  searchCommandMenu,
  skillMenuItems,
} from './commandMenu';
import { findComposerTrigger, insertAtTrigger, placeTriggerMenu } from './composerTrigger';

const items = [
  ...commandMenuItems(projectComposerCommands()),
  ...skillMenuItems([{ id: 'user:pl-review', name: 'review-pl', origin: 'user' }]),
  ...promptCommandItems([{ id: 'p1', name: 'weekly-report', description: 'Sample plot of the week', body: '' }], []),
];
const ids = (query: string, field = '') => searchCommandMenu(items, query, field).map((item) => item.id);

describe('searching the command menu', () => {
  it('ranks a start match before an inside match before a description match', () => {
    const found = ids('/pl');
    expect(found[0]).toBe('plan');
    // "review-pl" holds "pl" inside its name, the prompt only in its description.
    expect(found.slice(1, 2)).toEqual(['user:pl-review']);
    expect(found.indexOf('user:pl-review')).toBeLessThan(found.indexOf('weekly-report'));
    // The integration command is found by its id, not by its label "Integration" with its "Plug" icon.
    expect(found).not.toContain('integration');
  });

  it('finds a command by its id, and by its label only through the description', () => {
    expect(ids('param')).toEqual(['parameter-table']);
    expect(ids('table')).toEqual(['parameter-table']);
    expect(searchCommandMenu(items, 'table', '')[0]?.description).toContain('existing table');
  });

  it('orders by the search field and keeps only items that also match the typed query', () => {
    expect(ids('plan', 'p')).toEqual(['plan']);
    expect(ids('', 'sched')).toEqual(['schedule']);
    expect(ids('', '')).toEqual(items.map((item) => item.id));
  });

  it('offers the agent command in project chats unless switched off, and the general set in other chats', () => {
    expect(projectComposerCommands(false).map((command) => command.id)).not.toContain('agent');
    expect(generalComposerCommands().map((command) => command.id)).toEqual(
      expect.arrayContaining(['conciliar', 'projects']),
    );
    expect(generalComposerCommands().map((command) => command.id)).not.toContain('mapa');
  });
});

describe('prompt items', () => {
  const mine = [{ id: 'p1', name: 'weekly-report', description: null, body: 'Mine' }];
  const shared = [
    { id: 'p2', name: 'close', description: null, body: 'Shared', ownerName: 'Ana', enabled: true },
    { id: 'p3', name: 'old', description: null, body: 'Off', ownerName: 'Ana', enabled: false },
  ];

  it('leaves out a shared prompt switched off and names shared ones with the "org:" prefix', () => {
    expect(promptCommandItems(mine, shared).map((item) => [item.id, item.metadata?.origin])).toEqual([
      ['weekly-report', 'user'],
      ['org:close', 'organization'],
    ]);
    expect(findPromptBody('org:close', mine, shared)).toBe('Shared');
    expect(findPromptBody('close', mine, shared)).toBeNull();
  });
});

describe('choosing in the text', () => {
  it('finds the trigger only at the start or after white space, with no white space up to the cursor', () => {
    expect(findComposerTrigger('/pl', 3, '/')).toEqual({ start: 0, end: 3, query: 'pl' });
    expect(findComposerTrigger('see @rep', 8, '@')).toEqual({ start: 4, end: 8, query: 'rep' });
    expect(findComposerTrigger('a/b', 3, '/')).toBeNull();
    expect(findComposerTrigger('/pl an', 6, '/')).toBeNull();
  });

  it('puts the token and one space in place of the trigger', () => {
    const trigger = { start: 0, end: 3, query: 'pl' };
    expect(insertAtTrigger('/pl', trigger, ':command[Plan]{name=plan}')).toBe(':command[Plan]{name=plan} ');
    expect(insertAtTrigger('/pl rest', trigger, 'T')).toBe('T rest');
  });

  it('keeps one skill: other known skill chips go with one space each', () => {
    const first = ':skill[audit]{name=user:audit}';
    const second = ':skill[close]{name=user:close}';
    expect(removeOtherSkillMentions(`${first} ${second} go`, second, [first, second])).toBe(`${second} go`);
  });

  it('leaves an empty text when "/skills" was all there was', () => {
    const skills = { id: 'skills', type: 'command', label: 'Skills' };
    expect(removeCommandToken(':command[Skills]{name=skills} ', skills)).toBe('');
    expect(removeCommandToken('hello :command[Skills]{name=skills} ', skills)).toBe('hello ');
  });
});

describe('placing a menu', () => {
  const area = { top: 700, bottom: 820, left: 200, width: 600 };
  it.each([
    ['above when there is room for its full height', { top: 0, height: 900, width: 1440 }, area, 'above', 320],
    ['below when the space above is smaller and under 320', { top: 0, height: 640, width: 1024 }, { ...area, top: 150, bottom: 250 }, 'below', 320],
    ['above with less height when that space is larger', { top: 0, height: 640, width: 1024 }, { ...area, top: 400, bottom: 500 }, 'above', 320],
    ['shorter above when neither side fits', { top: 0, height: 500, width: 1024 }, { ...area, top: 250, bottom: 300 }, 'above', 234],
  ])('%s', (_, viewport, at, side, height) => {
    const placement = placeTriggerMenu(at, viewport);
    expect([placement.side, placement.maxHeight]).toEqual([side, height]);
  });

  it('keeps the menu 8 pixels inside a narrow viewport and no wider than the area', () => {
    expect(placeTriggerMenu({ top: 500, bottom: 600, left: 300, width: 600 }, { top: 0, height: 640, width: 500 })).toMatchObject({ width: 384, left: 108 });
    expect(placeTriggerMenu({ top: 500, bottom: 600, left: 0, width: 200 }, { top: 0, height: 640, width: 1024 })).toMatchObject({ width: 200, left: 8 });
  });
});

describe('the prompt context', () => {
  it('names the project and keeps its automations, or all automations outside a project', () => {
    const projects = [{ id: 'p1', name: 'Close' }];
    const automations = [
      { id: 'a1', name: 'Bank match', projectId: 'p1' },
      { id: 'a2', name: 'Payroll', projectId: 'p2' },
    ];
    expect(promptContextForProject({ projects, projectId: 'p1', automations })).toEqual({ projectName: 'Close', automations: [{ id: 'a1', name: 'Bank match' }] });
    expect(promptContextForProject({ projects, projectId: null, automations }).automations).toHaveLength(2);
  });
});
