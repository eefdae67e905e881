#!/usr/bin/env bash
# One range of a show's frames per array task on a batch system (Slurm's
# sbatch here; other systems name the array index differently). Submit with
#   sbatch --array=1-8 render-range.sbatch SHOW OUT FPS FRAMES
# and every task renders its eighth of frames 1..FRAMES into OUT, numbered as
# in one run. Join them afterwards, with the sound track, as the README shows.
#SBATCH --job-name=vkplayer-range
#SBATCH --cpus-per-task=4
#SBATCH --output=range-%a.log
set -euo pipefail

show="$1" out="$2" fps="$3" frames="$4"
task="${SLURM_ARRAY_TASK_ID:?run as an array job}"
tasks="${SLURM_ARRAY_TASK_COUNT:?run as an array job}"

# Ranges of nearly equal length; the first (FRAMES mod TASKS) take one frame more.
base=$(( frames / tasks )) extra=$(( frames % tasks ))
index=$(( task - ${SLURM_ARRAY_TASK_MIN:-1} ))
first=$(( index * base + (index < extra ? index : extra) + 1 ))
last=$(( first + base - 1 + (index < extra ? 1 : 0) ))

# A folder of the task's own, since the player refuses a folder that holds
# frames; it goes when the task ends, whether the player succeeded or not.
part="$out/range-$first"
trap 'rm -rf "$part"' EXIT
LP_NUM_THREADS="${SLURM_CPUS_PER_TASK:-1}" vkplayer --headless --mute --fps "$fps" \
  --from-frame "$first" --frames "$last" --capture "$part" "$show"
shopt -s nullglob  # a range past the show's end has no frame
for frame in "$part"/[0-9][0-9][0-9][0-9][0-9][0-9].png; do mv "$frame" "$out/"; done
# The task that renders the last frame has heard the whole show; every task's audio.wav is that same track.
if [ "$last" -eq "$frames" ] && [ -f "$part/audio.wav" ]; then mv "$part/audio.wav" "$out/"; fi
