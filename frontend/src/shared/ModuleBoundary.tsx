// A view or panel whose module could not be fetched shows its fallback
// instead of leaving a blank or taking the whole window down.
import { Component, type ReactNode } from 'react';

export class ModuleBoundary extends Component<{ fallback: ReactNode; children: ReactNode }, { failed: boolean }> {
  override state = { failed: false };
  static getDerivedStateFromError() {
    return { failed: true };
  }
  override render() {
    return this.state.failed ? this.props.fallback : this.props.children;
  }
}
