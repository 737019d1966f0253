import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { loadUiLanguage, setUiLanguage } from '../i18n/i18n';
import { SUPPORTED_LANGUAGES } from '../i18n/languages';
import type { ApiErrorInfo } from './apiErrors';
import { apiErrorText, useApiErrorText } from './useApiErrorText';

// Some cases ask for a language without switching to it; the page would have loaded it first.
beforeAll(async () => {
  await Promise.all(SUPPORTED_LANGUAGES.map(loadUiLanguage));
});
afterEach(async () => {
  await setUiLanguage('en');
});

describe('error texts', () => {
  it.each<[string, ApiErrorInfo | string, string]>([
    [
      'a permission by its label and a level by its English label',
      { code: 'insufficient_project_permission', params: { permission: 'run.trigger', requiredLevel: 'operate' } },
      'You do not have permission to do this in this project. It requires the «Trigger runs» permission (included from the Operate level).',
    ],
    [
      'an unknown permission and level as they came',
      { code: 'insufficient_project_permission', params: { permission: 'billing.view', requiredLevel: 'owner' } },
      'You do not have permission to do this in this project. It requires the «billing.view» permission (included from the owner level).',
    ],
    [
      'numbers in their places',
      { code: 'CUSTOM_ROLES_IN_USE', params: { grants: 3, projects: 2 } },
      'Custom roles cannot be turned off: 3 access grant(s) in 2 project(s) still use a role.',
    ],
    ['a code the table lacks as the UNKNOWN text', { code: 'SOMETHING_NEW' }, 'Something went wrong. Try again in a few seconds.'],
    ['a code that is an inherited property name as the UNKNOWN text', { code: 'constructor' }, 'Something went wrong. Try again in a few seconds.'],
    ['a fallback code by its own text', { code: 'PROJECT_LOAD_FAILED' }, 'Could not load the project'],
    ['a placeholder without a value as it stands, braces included', { code: 'PROJECT_NAME_TOO_LONG' }, 'The project name cannot exceed {max} characters.'],
    ['a ready text unchanged', 'The name is taken.', 'The name is taken.'],
  ])('shows %s', (_name, error, expected) => {
    expect(apiErrorText(error, 'en')).toBe(expected);
  });

  it.each<['es' | 'pt' | 'it', string, string]>([
    [
      'es',
      'No tienes permiso para hacer esto en este proyecto. Se requiere el permiso «Lanzar ejecuciones» (incluido a partir del nivel Operate).',
      'No se pueden desactivar los roles personalizados: todavía 1 acceso concedido usa un rol en 2 proyectos.',
    ],
    [
      'pt',
      'Você não tem permissão para fazer isso neste projeto. É necessária a permissão «Disparar execuções» (incluída a partir do nível Operate).',
      'Não é possível desativar as funções personalizadas: 1 acesso concedido ainda usa uma função em 2 projetos.',
    ],
    [
      'it',
      'Non hai l’autorizzazione per farlo in questo progetto. Serve il permesso «Avviare esecuzioni» (incluso a partire dal livello Operate).',
      'Impossibile disattivare i ruoli personalizzati: 1 accesso concesso usa ancora un ruolo in 2 progetti.',
    ],
  ])('translates into %s, with plurals and English level labels', (language, permission, roles) => {
    expect(apiErrorText({ code: 'insufficient_project_permission', params: { permission: 'run.trigger', requiredLevel: 'operate' } }, language)).toBe(permission);
    expect(apiErrorText({ code: 'CUSTOM_ROLES_IN_USE', params: { grants: 1, projects: 2 } }, language)).toBe(roles);
  });

  it('renders in the interface language and follows a change of it', async () => {
    function Failure({ error }: { error: ApiErrorInfo }) {
      const errorText = useApiErrorText();
      return <p>{errorText(error)}</p>;
    }
    render(<Failure error={{ code: 'FORBIDDEN' }} />);
    expect(screen.getByText('You do not have permission to do this.')).toBeInTheDocument();
    await act(async () => {
      await setUiLanguage('pt');
    });
    expect(screen.getByText('Você não tem permissão para fazer isso.')).toBeInTheDocument();
  });
});
