import { renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { PROJECT_PERMISSIONS } from '../../platform/access';
import { setUiLanguage } from '../../platform/i18n';
import { lockedCloneChecker, permissionDeniedProps, projectPermissionChecker } from './projectPermissions';
import { readProject } from './projectRecords';
import { ProjectsContext, useProjects, type ProjectsContextValue } from './ProjectsContext';
import { useProjectPermissions } from './useProjectPermissions';

afterEach(async () => {
  await setUiLanguage('en');
});

const allowed = (checker: { can: (permission: string) => boolean }) => PROJECT_PERMISSIONS.filter((permission) => checker.can(permission));

describe('projectPermissionChecker', () => {
  it.each([
    ['the list wins over the level', ['project.read'], 'admin', ['project.read']],
    ['operate', undefined, 'operate', ['project.read', 'run.trigger', 'file.upload', 'quarantine.resolve', 'reconciliation.manual']],
    ['admin has all thirteen', undefined, 'admin', [...PROJECT_PERMISSIONS]],
    ['a level outside the four grants nothing', undefined, 'owner', []],
    ['an empty list grants nothing', [], 'admin', []],
    ['nothing known allows everything', undefined, undefined, [...PROJECT_PERMISSIONS]],
    ['an empty level counts as unknown', undefined, '', [...PROJECT_PERMISSIONS]],
  ])('%s', (_name, myPermissions, myLevel, expected) => {
    expect(allowed(projectPermissionChecker(myPermissions, myLevel))).toEqual(expected);
  });

  it('gives no reason for an allowed permission and names the missing one otherwise', () => {
    const checker = projectPermissionChecker(undefined, 'operate');
    expect(checker.deniedReason('file.upload')).toBeUndefined();
    expect(checker.deniedReason('automation.edit')).toBe('You need the «Edit automations» permission in this project.');
    expect(projectPermissionChecker(['project.read']).deniedReason('billing.view')).toBe('You need the «billing.view» permission in this project.');
  });

  it('gives the reason in the interface language', async () => {
    await setUiLanguage('es');
    expect(projectPermissionChecker(undefined, 'view').deniedReason('document.edit')).toBe('Necesitas el permiso «Editar documentos» en este proyecto.');
  });
});

describe('lockedCloneChecker', () => {
  it('allows only reading, even for an admin, and tells why the rest waits', () => {
    const locked = lockedCloneChecker(projectPermissionChecker(undefined, 'admin'));
    expect(allowed(locked)).toEqual(['project.read']);
    expect(locked.deniedReason('project.read')).toBeUndefined();
    expect(locked.deniedReason('automation.edit')).toBe('Editing unlocks when cloning finishes.');
  });

  it('allows reading only when the wrapped checker does', () => {
    const locked = lockedCloneChecker(projectPermissionChecker(['run.trigger']));
    expect(allowed(locked)).toEqual([]);
    expect(locked.deniedReason('project.read')).toBe('You need the «View the project» permission in this project.');
  });
});

describe('permissionDeniedProps', () => {
  it('marks a denied control with its reason, and an allowed one with nothing', () => {
    expect(permissionDeniedProps('You need it.')).toEqual({ title: 'You need it.', 'data-permission-denied': '' });
    expect(permissionDeniedProps(undefined)).toBeUndefined();
  });
});

describe('useProjectPermissions', () => {
  const projects = [readProject({ id: 'p1', name: 'Close', myLevel: 'view' })!];
  const value = { ...renderHook(() => useProjects()).result.current, projects, isLoading: false } satisfies ProjectsContextValue;
  const wrapper = ({ children }: { children: ReactNode }) => <ProjectsContext value={value}>{children}</ProjectsContext>;

  it.each([
    ['a project of the list follows its level', 'p1', ['project.read']],
    ['a project not in the list allows everything', 'p9', [...PROJECT_PERMISSIONS]],
    ['no project allows everything', undefined, [...PROJECT_PERMISSIONS]],
  ])('%s', (_name, projectId, expected) => {
    const { result } = renderHook(() => useProjectPermissions(projectId), { wrapper });
    expect(allowed(result.current)).toEqual(expected);
  });
});

describe('the project list without a provider', () => {
  it('is loading with no list, no error and functions that do nothing', async () => {
    const { result } = renderHook(() => useProjects());
    expect(result.current).toMatchObject({ projects: null, isLoading: true, error: false });
    expect(result.current.fijando.size).toBe(0);
    await expect(result.current.reload()).resolves.toBeUndefined();
    await expect(result.current.alternarPin('p1', true)).resolves.toBeUndefined();
  });
});
