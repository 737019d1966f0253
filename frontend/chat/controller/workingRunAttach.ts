// Following a run that started while the view was idle (another tab, a schedule, the server): the
// chat's run status says "working" for a run the controller is not following, and the controller
// is neither sending nor recovering. Each working run is asked for once, so a status that still
// says "working" after the controller found the run over does not start attach after attach.

export interface WorkingRunView {
  chatId: string | null;
  /** The run the chat's run status says is working; null for any other status. */
  workingRunId: string | null;
  /** The run the controller follows after an attach. */
  recoveredRunId: string | null;
  sending: boolean;
  recovering: boolean;
}

export class WorkingRunAttach {
  private asked: string | null = null;

  /** Whether the view should attach now; a true answer is given once per chat and run. */
  shouldAttach(view: WorkingRunView): boolean {
    const { chatId, workingRunId } = view;
    if (chatId === null || workingRunId === null) return false;
    const key = `${chatId}\n${workingRunId}`;
    // A run the controller already follows needs no attach, now or after it ends.
    if (workingRunId === view.recoveredRunId) {
      this.asked = key;
      return false;
    }
    if (view.sending || view.recovering || this.asked === key) return false;
    this.asked = key;
    return true;
  }
}
