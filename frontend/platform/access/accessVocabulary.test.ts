import { describe, expect, it } from 'vitest';
import { fixedTexts } from '../i18n/i18n';
import {
  ACCESS_LEVELS,
  PERMISSION_MIN_LEVEL,
  PROJECT_PERMISSIONS,
  accessLevelRank,
  levelIncludes,
  permissionLabel,
  rolePermissionsSummary,
  type PermissionLabelKey,
} from './accessVocabulary';

const english = fixedTexts('members', 'en');
const members = (key: PermissionLabelKey) => english(key);

describe('access levels', () => {
  it('order the four levels and place anything else below them', () => {
    expect(ACCESS_LEVELS.map(accessLevelRank)).toEqual([0, 1, 2, 3]);
    expect(['owner', 'VIEW', '', undefined].map(accessLevelRank)).toEqual([-1, -1, -1, -1]);
  });

  it.each([
    ['view', ['project.read']],
    ['operate', ['project.read', 'run.trigger', 'file.upload', 'quarantine.resolve', 'reconciliation.manual']],
    ['edit', PROJECT_PERMISSIONS.filter((key) => PERMISSION_MIN_LEVEL[key] !== 'admin')],
    ['admin', [...PROJECT_PERMISSIONS]],
    ['owner', []],
  ])('%s includes exactly its permissions', (level, included) => {
    expect(PROJECT_PERMISSIONS.filter((permission) => levelIncludes(level, permission))).toEqual(included);
  });

  it('includes no unknown permission', () => {
    expect(levelIncludes('admin', 'billing.view')).toBe(false);
  });
});

describe('permission labels', () => {
  it('label every permission in the members texts, in order', () => {
    expect(PROJECT_PERMISSIONS.map((key) => permissionLabel(members, key))).toEqual([
      'View the project',
      'Trigger runs',
      'Upload files',
      'Resolve quarantine',
      'Reconcile manually',
      'Edit automations',
      'Publish automations',
      'Edit parameter tables',
      'Edit apps',
      'Edit agents',
      'Edit documents',
      'Share the project and change access',
      'Rename, archive and administer the project',
    ]);
  });

  it('give an unknown key as it is', () => {
    expect(permissionLabel(members, 'billing.view')).toBe('billing.view');
    expect(permissionLabel(members, 'toString')).toBe('toString');
  });

  it.each([
    ['only the read permission names it', ['project.read'], 'View the project'],
    ['the read permission beside others is left out', ['project.read', 'run.trigger'], 'Trigger runs'],
    ['the given order is kept', ['document.edit', 'project.read', 'app.edit'], 'Edit documents, Edit apps'],
    ['an unknown key is shown as it is', ['run.trigger', 'billing.view'], 'Trigger runs, billing.view'],
    ['no permissions give nothing', [], ''],
  ])('summarise a role: %s', (_name, permissions, expected) => {
    expect(rolePermissionsSummary(members, permissions)).toBe(expected);
  });
});
