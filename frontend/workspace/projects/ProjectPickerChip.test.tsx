// The project chooser's trigger: what it reads while the list loads and after, and that only the
// member's choice is reported as a change.
import { fireEvent, render, renderHook, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ProjectPickerChip } from './ProjectPickerChip';
import { readProject } from './projectRecords';
import { ProjectsContext, useProjects, type ProjectsContextValue } from './ProjectsContext';

const close = readProject({ id: 'p1', name: 'Close' });
if (!close) throw new Error('the fixture project should read');
const unloaded = renderHook(() => useProjects()).result.current;

function renderChip(list: Partial<ProjectsContextValue>, projectId: string | null, appearance: 'chip' | 'docked' = 'docked') {
  const onChange = vi.fn();
  const onNameKnown = vi.fn();
  render(
    <ProjectsContext value={{ ...unloaded, ...list }}>
      <ProjectPickerChip projectId={projectId} appearance={appearance} onChange={onChange} onNameKnown={onNameKnown} />
    </ProjectsContext>,
  );
  return { onChange, onNameKnown };
}

describe('the chooser trigger', () => {
  it.each([
    { name: 'a loaded project shows its name', list: { projects: [close], isLoading: false }, projectId: 'p1', label: 'Close' },
    { name: 'a project while the list loads waits', list: {}, projectId: 'p1', label: '…' },
    { name: 'a project the loaded list lacks reads as none', list: { projects: [close], isLoading: false }, projectId: 'gone', label: 'Select a project' },
    { name: 'a project when the list failed reads as none', list: { isLoading: false, error: true }, projectId: 'p1', label: 'Select a project' },
    { name: 'no project as a chip', list: { projects: [close], isLoading: false }, projectId: null, label: 'Choose project', appearance: 'chip' as const },
  ])('$name', ({ list, projectId, label, appearance }) => {
    renderChip(list, projectId, appearance);
    expect(screen.getByTestId('choose-project-chip')).toHaveTextContent(label);
  });

  it('reports a loaded name without a change, and the member choice as one', async () => {
    const other = readProject({ id: 'p2', name: 'Treasury' });
    const { onChange, onNameKnown } = renderChip({ projects: [close, ...(other ? [other] : [])], isLoading: false }, 'p1');
    expect(onNameKnown).toHaveBeenCalledWith('p1', 'Close');
    expect(onChange).not.toHaveBeenCalled();

    fireEvent.click(screen.getByTestId('choose-project-chip'));
    fireEvent.click(await screen.findByTestId('choose-project-option-p2'));
    expect(onChange).toHaveBeenCalledExactlyOnceWith('p2', 'Treasury');
  });
});
