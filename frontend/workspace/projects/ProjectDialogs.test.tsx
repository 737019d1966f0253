import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ArchiveProjectDialog } from './ArchiveProjectDialog';
import { ProjectNameInlineEditor } from './ProjectNameInlineEditor';

const world = setUpPageWorld();

// The page and the emoji grid load on demand: loading them once here keeps the first compile of
// their modules out of the tests' waits.
beforeAll(async () => {
  await Promise.all([import('../projectsPage/ProjectsPage'), import('./EmojiPicker')]);
});

function signInWithProjects() {
  const signedIn = signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({
    id: 'p1',
    name: 'Month-end close',
    description: 'March books',
    organizationId: 'org-1',
    appearance: { type: 'icon', value: 'bank', color: 'green' },
    canManageAccess: true,
  });
  return signedIn;
}

const bodiesOf = (method: string, path: string) =>
  world.server.requests.filter((request) => request.method === method && request.path === path).map((request) => JSON.parse(request.body) as unknown);

async function openCreateDialog() {
  renderRoutesAt('/projects');
  const newProject = await screen.findByRole('button', { name: 'New project' });
  // It waits for the first list.
  await waitFor(() => expect(newProject).toBeEnabled());
  fireEvent.click(newProject);
  const dialog = await screen.findByRole('dialog', { name: 'Create project' });
  const name = within(dialog).getByRole('textbox', { name: 'Project name' });
  // The dialog moves the focus to the name a frame after it opens; a popover opened before that
  // would lose the focus and close.
  await waitFor(() => expect(name).toHaveFocus());
  return { dialog, name };
}

describe('creating a project', () => {
  it('refuses a blank name without a request, and sends a pasted name as one line', async () => {
    signInWithProjects();
    const { dialog, name } = await openCreateDialog();
    fireEvent.change(name, { target: { value: '   ' } });
    expect(within(dialog).getByRole('button', { name: 'Create project' })).toBeDisabled();
    fireEvent.keyDown(name, { key: 'Enter' });
    expect(await within(dialog).findByText('Name cannot be empty')).toBeInTheDocument();
    expect(bodiesOf('POST', '/projects')).toEqual([]);

    fireEvent.change(name, { target: { value: ' Treasury\r\n\u2028ops ' } });
    expect(name).toHaveValue(' Treasury ops ');
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Description (optional)' }), { target: { value: '  ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create project' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Create project' })).toBeNull());
    expect(bodiesOf('POST', '/projects')).toEqual([{ name: 'Treasury ops', appearance: null }]);
  });

  it.each([
    ['a 4xx answer with a known code shows its text', () => apiError(429, 'PROJECT_CREATE_RATE_LIMITED', 'slow down'), 'Too many projects created in a short time. Wait a moment and try again.'],
    ['a 4xx answer with a code of its parameters', () => apiError(400, 'PROJECT_NAME_TOO_LONG', 'long', { max: 200 }), 'The project name cannot exceed 200 characters.'],
    ['a 4xx answer without a code', () => json({ message: 'nope' }, { status: 400 }), 'Could not create the project'],
    ['a 500 answer with a code', () => apiError(500, 'PROJECT_NAME_REQUIRED', 'boom'), 'Could not create the project'],
    ['a network failure', () => Response.error(), 'Could not create the project'],
  ])('%s, and the dialog stays open', async (_name, answer, text) => {
    signInWithProjects();
    world.server.refuseNext('POST', '/projects', answer);
    const { dialog, name } = await openCreateDialog();
    fireEvent.change(name, { target: { value: 'Payroll' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create project' }));
    expect(await within(dialog).findByTestId('create-project-error')).toHaveTextContent(text);
    expect(name).toHaveValue('Payroll');
  });

  it('reloads the project list before it closes, then lists the new project with its icon', async () => {
    signInWithProjects();
    const { dialog, name } = await openCreateDialog();
    fireEvent.change(name, { target: { value: 'Payroll' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Change project icon and color' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Red color' }));
    fireEvent.click(screen.getByRole('button', { name: 'Emojis' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Animals & Nature' }));
    fireEvent.click(screen.getByRole('button', { name: 'dog face' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create project' }));
    expect(within(dialog).getByRole('button', { name: 'Creating…' })).toBeDisabled();
    expect(within(dialog).getByRole('button', { name: 'Close create project' })).toBeDisabled();

    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Create project' })).toBeNull());
    const paths = world.server.requests.filter((request) => request.path === '/projects').map((request) => request.method);
    expect(paths.slice(-2)).toEqual(['POST', 'GET']);
    expect(bodiesOf('POST', '/projects')).toEqual([{ name: 'Payroll', appearance: { type: 'emoji', value: '🐶', color: 'red' } }]);
    // The page's cards; the sidebar lists the projects too.
    const opened = within(screen.getByTestId('projects-page')).getAllByRole('link', { name: /^Open / });
    expect(opened.map((link) => link.textContent)).toEqual([expect.stringMatching(/^🐶Payroll/), expect.stringContaining('Month-end close')]);

    // Opened again, the form is empty.
    fireEvent.click(screen.getByRole('button', { name: 'New project' }));
    expect(within(await screen.findByRole('dialog', { name: 'Create project' })).getByRole('textbox', { name: 'Project name' })).toHaveValue('');
  });

  it('takes a creation answered 201 with a text body as done', async () => {
    signInWithProjects();
    world.server.projects.creationAnswerText = 'Created';
    const { dialog, name } = await openCreateDialog();
    fireEvent.change(name, { target: { value: 'Payroll' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create project' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Create project' })).toBeNull());
    expect(await within(screen.getByTestId('projects-page')).findByRole('link', { name: 'Open Payroll' })).toBeInTheDocument();
  });
});

describe('editing a project', () => {
  async function openEditDialog() {
    renderRoutesAt('/projects');
    fireEvent.pointerDown(await screen.findByRole('button', { name: 'Actions for Month-end close' }), { button: 0, pointerType: 'mouse' });
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Edit details' }));
    const dialog = await screen.findByRole('dialog', { name: 'Edit Month-end close' });
    // The dialog focuses its name a frame after it opens; a popover opened before that would close.
    await waitFor(() => expect(within(dialog).getByRole('textbox', { name: 'Project name' })).toHaveFocus());
    return dialog;
  }

  it('keeps "Save changes" disabled until something changed; an icon reset alone is a change, sent as null', async () => {
    signInWithProjects();
    const dialog = await openEditDialog();
    const save = within(dialog).getByRole('button', { name: 'Save changes' });
    expect(save).toBeDisabled();
    expect(save).toHaveAttribute('title', 'Make a change to update the project');
    // Trailing blanks are no change.
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Project name' }), { target: { value: 'Month-end close  ' } });
    expect(save).toBeDisabled();

    fireEvent.click(within(dialog).getByRole('button', { name: 'Change project icon and color' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Reset to default' }));
    expect(save).toBeEnabled();
    fireEvent.click(save);
    expect(await screen.findByText('Project details updated')).toBeInTheDocument();
    expect(bodiesOf('PATCH', '/projects/p1')).toEqual([{ name: 'Month-end close', description: 'March books', appearance: null }]);
    expect(screen.queryByRole('dialog', { name: 'Edit Month-end close' })).toBeNull();
    expect(world.server.projects.projects.get('p1')?.appearance).toBeNull();
  });

  it.each([
    ['a known code shows its text', () => apiError(403, 'PROJECT_ADMIN_FORBIDDEN', 'no'), 'Only the owner or an administrator can manage this project.'],
    ['an unknown 4xx shows the save failure', () => json({}, { status: 409 }), 'Could not save the project'],
    ['a 500 shows the save failure', () => apiError(500, 'PROJECT_EDIT_EMPTY', 'boom'), 'Could not save the project'],
  ])('%s', async (_name, answer, text) => {
    signInWithProjects();
    world.server.refuseNext('PATCH', '/projects/:projectId', answer);
    const dialog = await openEditDialog();
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Project name' }), { target: { value: 'Quarter close' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save changes' }));
    expect(await within(dialog).findByTestId('edit-project-error')).toHaveTextContent(text);
  });

  it('shows "The name cannot be empty" for a blank name and sends nothing', async () => {
    signInWithProjects();
    const dialog = await openEditDialog();
    const name = within(dialog).getByRole('textbox', { name: 'Project name' });
    fireEvent.change(name, { target: { value: ' ' } });
    fireEvent.keyDown(name, { key: 'Enter' });
    expect(await within(dialog).findByText('The name cannot be empty')).toBeInTheDocument();
    expect(bodiesOf('PATCH', '/projects/p1')).toEqual([]);
  });
});

describe('renaming in place', () => {
  function renderEditor(onSaved = vi.fn()) {
    signInWithProjects();
    renderPageAt(<ProjectNameInlineEditor projectId="p1" name="Month-end close" displayName="Month-end close" onSaved={onSaved} />, '/projects/p1');
    fireEvent.click(screen.getByRole('button', { name: 'Edit project name Month-end close' }));
    const input = screen.getByRole('textbox', { name: 'Project name' });
    return { input, onSaved };
  }

  it('opens an input with the name selected, as wide as the name', () => {
    const { input } = renderEditor();
    expect(input).toHaveFocus();
    expect(input).toHaveValue('Month-end close');
    expect((input as HTMLInputElement).selectionEnd).toBe('Month-end close'.length);
    expect(input.style.width).toBe('16ch');
  });

  it('sends nothing on Escape after typing, and a later blur commits nothing', async () => {
    const { input } = renderEditor();
    fireEvent.change(input, { target: { value: 'Quarter close' } });
    fireEvent.keyDown(input, { key: 'Escape' });
    fireEvent.blur(input);
    const button = screen.getByRole('button', { name: 'Edit project name Month-end close' });
    await waitFor(() => expect(button).toHaveFocus());
    expect(bodiesOf('PATCH', '/projects/p1')).toEqual([]);
  });

  it('closes on Enter with the same name without a request', () => {
    const { input, onSaved } = renderEditor();
    fireEvent.change(input, { target: { value: ' Month-end close ' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(screen.getByRole('button', { name: 'Edit project name Month-end close' })).toBeInTheDocument();
    expect(bodiesOf('PATCH', '/projects/p1')).toEqual([]);
    expect(onSaved).not.toHaveBeenCalled();
  });

  it('keeps the input after a failure, and saves the name on the next Enter', async () => {
    const { input, onSaved } = renderEditor();
    world.server.refuseNext('PATCH', '/projects/:projectId', () => apiError(500, 'INTERNAL', 'down'));
    fireEvent.change(input, { target: { value: 'Quarter\u2028close' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(input).toHaveAttribute('aria-busy', 'true');
    expect(input).toHaveAttribute('readonly');
    expect(await screen.findByText('Could not update the project name')).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Project name' })).toHaveValue('Quarter close');

    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Project name' }), { key: 'Enter' });
    expect(await screen.findByText('Project name updated')).toBeInTheDocument();
    expect(onSaved).toHaveBeenCalledWith('Quarter close');
    expect(bodiesOf('PATCH', '/projects/p1')).toEqual([{ name: 'Quarter close' }, { name: 'Quarter close' }]);
  });

  it('refuses a blank name with a toast and stays in the input', async () => {
    const { input } = renderEditor();
    fireEvent.change(input, { target: { value: '  ' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(await screen.findByText('Project name cannot be empty')).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Project name' })).toBeInTheDocument();
    expect(bodiesOf('PATCH', '/projects/p1')).toEqual([]);
  });
});

describe('archiving a project', () => {
  it('shows the failure inside the dialog, and cannot be dismissed while it runs', async () => {
    let fail: (error: Error) => void = () => undefined;
    const onArchive = vi.fn(() => new Promise<void>((_resolve, reject) => (fail = reject)));
    const onClose = vi.fn();
    renderPageAt(<ArchiveProjectDialog project={{ id: 'p1', name: 'Close' }} onClose={onClose} onArchive={onArchive} />, '/projects');
    const dialog = screen.getByRole('alertdialog', { name: 'Archive Close?' });
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toHaveFocus();

    fireEvent.click(within(dialog).getByRole('button', { name: 'Archive project' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Archiving…' }));
    expect(onArchive).toHaveBeenCalledTimes(1);
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toHaveAttribute('title', 'Wait for archiving to finish.');
    fireEvent(dialog, new Event('cancel', { cancelable: true }));
    expect(onClose).not.toHaveBeenCalled();

    await act(async () => {
      fail(new Error(''));
      await Promise.resolve();
    });
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Could not archive the project. Try again.');
    fireEvent(dialog, new Event('cancel', { cancelable: true }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
