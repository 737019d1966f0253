import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getToasts, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { FeedbackDialog } from './FeedbackDialog';

const world = setUpPageWorld();

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
});

const automatic = new Blob([new Uint8Array([137, 80, 78, 71])], { type: 'image/png' });

function openDialog(screenshot: Blob | null = automatic) {
  const onClose = vi.fn();
  render(<FeedbackDialog open screenshot={screenshot} onClose={onClose} />);
  return onClose;
}

function describeIssue(text: string) {
  fireEvent.change(screen.getByRole('textbox', { name: 'Describe the issue' }), { target: { value: text } });
}

function choose(file: File) {
  fireEvent.change(screen.getByLabelText('Upload screenshot'), { target: { files: [file] } });
}

const send = () => fireEvent.click(screen.getByRole('button', { name: 'Send' }));

describe('the feedback dialog', () => {
  it('sends the description with the automatic screenshot and acknowledges the short id', async () => {
    const onClose = openDialog();
    expect(await screen.findByRole('img', { name: 'Screenshot of the current screen' })).toHaveAttribute('title', 'Automatic screenshot');
    describeIssue('  The totals are off  ');
    send();
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    const [report] = world.server.feedbackReports.reports;
    expect((report?.payload as { description: string }).description).toBe('The totals are off');
    expect(report?.parts.map((part) => part.name)).toEqual(['payload', 'screenshot']);
    expect(getToasts().map((toast) => [toast.title, toast.description])).toContainEqual(['Feedback sent', '#FB-0001']);
  });

  it('cannot send a description of only spaces', () => {
    openDialog();
    describeIssue('    ');
    expect(screen.getByRole('button', { name: 'Send' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Send' })).toHaveAttribute('title', 'Describe the issue before sending');
  });

  it('sends no screenshot after Remove, and says so', async () => {
    const onClose = openDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(screen.getByText('This report includes technical details of your session. No screenshot is attached.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Use automatic screenshot' })).toBeInTheDocument();
    describeIssue('No picture');
    send();
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(world.server.feedbackReports.reports[0]?.parts.map((part) => part.name)).toEqual(['payload']);
  });

  it('takes an uploaded PNG of any name and refuses a JPEG, keeping the choice before it', async () => {
    openDialog(null);
    choose(new File([new Uint8Array([1, 2])], 'capture from phone.png', { type: 'image/png' }));
    expect(await screen.findByRole('img', { name: 'Selected screenshot' })).toHaveAttribute('title', 'capture from phone.png');
    choose(new File([new Uint8Array([1])], 'photo.jpg', { type: 'image/jpeg' }));
    expect(screen.getByRole('alert')).toHaveTextContent('Choose a PNG image.');
    expect(screen.getByRole('img', { name: 'Selected screenshot' })).toHaveAttribute('title', 'capture from phone.png');
  });

  it.each([
    ['an OK answer that is not JSON', () => world.server.refuseNext('POST', '/feedback-reports', () => new Response('done', { status: 200 })), 'Could not send the feedback report.'],
    ['a refusal with two messages', () => world.server.feedbackReports.refuseNext(400, ['Description too long', 'Bad image']), 'Description too long; Bad image'],
  ])('stays open with the failure after %s', async (_name, arrange, text) => {
    arrange();
    const onClose = openDialog();
    describeIssue('Broken');
    send();
    expect(await screen.findByTestId('feedback-submit-error')).toHaveTextContent(text);
    expect(getToasts().map((toast) => toast.title)).toContain('Feedback not sent');
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Send' })).toBeEnabled();
  });
});
