// The workflows of the create and edit dialogs: what the form holds, when it may be sent, what is
// sent, and which error it then shows. The dialogs only draw them.
import { useRef, useState } from 'react';
import { ApiRequestError, UNKNOWN_API_ERROR, apiErrorInfoOf, type ApiErrorInfo } from '../../platform/api';
import { type ProjectAppearance } from '../../platform/ui';
import { collapseLineBreaks } from './projectLabels';
import type { Project } from './projectRecords';
import { createProject, updateProject } from './projectsClient';

export interface ProjectForm {
  name: string;
  description: string;
  appearance: ProjectAppearance | null;
}

const EMPTY_FORM: ProjectForm = { name: '', description: '', appearance: null };

/** The form of an existing project: null description as the empty text, a missing appearance as null. */
export function projectForm(project: Pick<Project, 'name' | 'description' | 'appearance'>): ProjectForm {
  return { name: project.name, description: project.description ?? '', appearance: project.appearance ?? null };
}

/** True when the form, trimmed, says what the project already says. */
export function isFormUnchanged(form: ProjectForm, project: Pick<Project, 'name' | 'description' | 'appearance'>): boolean {
  return (
    form.name.trim() === project.name &&
    form.description.trim() === (project.description ?? '') &&
    JSON.stringify(form.appearance) === JSON.stringify(project.appearance ?? null)
  );
}

interface FormFields {
  form: ProjectForm;
  setName: (name: string) => void;
  setDescription: (description: string) => void;
  setAppearance: (appearance: ProjectAppearance | null) => void;
}

function useFormFields(initial: ProjectForm): FormFields & { reset: (form: ProjectForm) => void } {
  const [form, setForm] = useState(initial);
  return {
    form,
    // A pasted name with line breaks arrives as one line.
    setName: (name) => setForm((current) => ({ ...current, name: collapseLineBreaks(name) })),
    setDescription: (description) => setForm((current) => ({ ...current, description })),
    setAppearance: (appearance) => setForm((current) => ({ ...current, appearance })),
    reset: setForm,
  };
}

export interface ProjectCreation extends FormFields {
  creating: boolean;
  error: ApiErrorInfo | null;
  /** Sends the form unless a create runs; answers whether the project was created. */
  submit: () => Promise<boolean>;
  /** The id of the project the last successful submit created, from its answer or the reloaded list. */
  createdId: () => string | null;
  /** Empties the fields and the error (closing the dialog). */
  reset: () => void;
}

/**
 * The project a create made, found in the reloaded list when its answer named no id: the one that
 * was not listed before, with the name sent (the newest such when several are).
 */
export function findCreatedProject(before: readonly Project[] | null, after: readonly Project[] | null, name: string): string | null {
  if (after === null) return null;
  const known = new Set((before ?? []).map((project) => project.id));
  const fresh = after.filter((project) => !known.has(project.id) && project.name === name);
  const newest = fresh.reduce<Project | null>((found, project) => (found === null || project.createdAt > found.createdAt ? project : found), null);
  return newest?.id ?? null;
}

/** The project list as the creation workflow needs it: reloaded after a create, then read. */
export interface CreationProjectList {
  reload: () => Promise<void>;
  currentProjects: () => readonly Project[] | null;
}

/** Creates a project, then awaits the project list's reload before it answers. */
export function useProjectCreation({ reload: reloadProjects, currentProjects }: CreationProjectList): ProjectCreation {
  const fields = useFormFields(EMPTY_FORM);
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState<ApiErrorInfo | null>(null);
  const running = useRef(false);
  const created = useRef<string | null>(null);

  const submit = async () => {
    if (running.current) return false;
    const name = fields.form.name.trim();
    if (name === '') {
      setError({ code: 'PROJECT_NAME_EMPTY' });
      return false;
    }
    running.current = true;
    setCreating(true);
    setError(null);
    try {
      const before = currentProjects();
      const id = await createProject({ name, appearance: fields.form.appearance, description: fields.form.description.trim() });
      await reloadProjects();
      created.current = id ?? findCreatedProject(before, currentProjects(), name);
      fields.reset(EMPTY_FORM);
      return true;
    } catch (failure) {
      setError(apiErrorInfoOf(failure, { code: 'PROJECT_CREATE_FAILED' }));
      return false;
    } finally {
      running.current = false;
      setCreating(false);
    }
  };

  return {
    ...fields,
    creating,
    error,
    submit,
    createdId: () => created.current,
    reset: () => {
      fields.reset(EMPTY_FORM);
      setError(null);
    },
  };
}

/** The edit dialog's error: its own two texts, or a server code's text. */
export type ProjectEditError = 'nameEmpty' | 'saveFailed' | ApiErrorInfo;

export interface ProjectEditing extends FormFields {
  saving: boolean;
  unchanged: boolean;
  error: ProjectEditError | null;
  /** Sends the changes unless a save runs; answers whether they were saved. */
  submit: () => Promise<boolean>;
}

/** Edits the project's name, description and appearance; `onSaved` runs after a successful save. */
export function useProjectEditing(project: Project, onSaved: () => unknown): ProjectEditing {
  const fields = useFormFields(projectForm(project));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<ProjectEditError | null>(null);
  const running = useRef(false);
  const unchanged = isFormUnchanged(fields.form, project);

  const submit = async () => {
    if (running.current) return false;
    const name = fields.form.name.trim();
    if (name === '') {
      setError('nameEmpty');
      return false;
    }
    if (unchanged) return false;
    running.current = true;
    setSaving(true);
    setError(null);
    try {
      await updateProject(project.id, { name, description: fields.form.description.trim(), appearance: fields.form.appearance });
    } catch (failure) {
      const info = failure instanceof ApiRequestError ? failure.info : UNKNOWN_API_ERROR;
      setError(info.code === UNKNOWN_API_ERROR.code ? 'saveFailed' : info);
      running.current = false;
      setSaving(false);
      return false;
    }
    try {
      await onSaved();
    } finally {
      running.current = false;
      setSaving(false);
    }
    return true;
  };

  return { ...fields, saving, unchanged, error, submit };
}
